// File and path utilities: folder texts, file tests, the required-files check, RunProgram,
// reads that take regular files only and never block, and saves that keep what was set on the
// file they replace.
#include "tests/core/support/TempDir.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Scrambler.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"
#include "core/support/FileUtils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

namespace wayfend {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(ProgramFolderPaths, ProgramFolderIsTheFolderOfTheRunningProgram)
{
    std::string folder = GetProgramPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(GetProgramPath("1033"), folder + "1033");
    EXPECT_EQ(GetResourcePath("Wayfend.ini"), folder + "1033/Wayfend.ini");
}

TEST(ProgramFolderPaths, ResourcesLieInTheProgramFoldersResourceFolder)
{
    for (const char* program : {"/opt/wayfend", "/opt/wayfend/"}) {
        const ProgramFolders folders = FoldersOfProgram(program);
        EXPECT_EQ(folders.ProgramPath("wayfendctl"), "/opt/wayfend/wayfendctl") << program;
        EXPECT_EQ(folders.ResourcePath(), "/opt/wayfend/1033") << program;
        EXPECT_EQ(folders.ResourcePath("Wayfend.ini"), "/opt/wayfend/1033/Wayfend.ini") << program;
    }
}

TEST(FileUtils, FolderOfPath)
{
    struct Case {
        std::string path;
        bool dropLast;
        std::string expected;
    };
    const Case cases[] = {
        {"/a/b.wfd", false, "/a/"},
        {"/a/b.wfd", true, "/a"},
        {"b.wfd", false, ""},
        {"b.wfd", true, ""},
        {"/", true, ""},
        {"/", false, "/"},
        {"/a/b/", true, "/a/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFolderOfPath(c.path, c.dropLast), c.expected) << c.path << " " << c.dropLast;
}

TEST(FileUtils, AppendBackslash)
{
    struct Case {
        std::string folder;
        std::string expected;
    };
    const std::string tooLong(kMaxPathLength, 'a');
    const Case cases[] = {{"", ""}, {"/a", "/a/"}, {"/a/", "/a/"}, {tooLong, tooLong}};
    for (const Case& c : cases) {
        std::string folder = c.folder;
        AppendBackslash(folder);
        EXPECT_EQ(folder, c.expected);
    }
}

TEST(FileUtils, FileTests)
{
    TempDir dir;
    dir.Write("empty", "");
    dir.Write("five", "12345");
    EXPECT_TRUE(FileExists(dir.Path()));  // a folder counts
    EXPECT_TRUE(FileExists(dir.File("empty")));
    EXPECT_FALSE(FileExists(dir.File("missing")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_EQ(GetFileLength(dir.File("five")), 5u);
    EXPECT_EQ(GetFileLength(dir.File("empty")), 0u);
    EXPECT_EQ(GetFileLength(dir.File("missing")), 0u);
    EXPECT_EQ(GetFileLength(dir.Path()), 0u);
}

TEST(ProgramFolderPaths, RequiredFilesStopAtTheFirstAbsentKeyAndListEveryMissingFile)
{
    struct Case {
        const char* name;
        std::string entries;  // decoded lines of section RequiredFiles
        bool complete;
        std::string message;
    };
    const std::string heading = "The following required files are missing:\n\n";
    const Case cases[] = {
        {"no list", "", true, heading},
        {"all present", "RequiredFiles\tFile01\ta.htm\r\n", true, heading},
        {"one missing", "RequiredFiles\tFile01\ta.htm\r\nRequiredFiles\tFile02\tb.htm\r\n", false, heading + "b.htm\n"},
        {"every missing one listed",
            "RequiredFiles\tFile01\tx.htm\r\nRequiredFiles\tFile02\ta.htm\r\nRequiredFiles\tFile03\ty.htm\r\n", false,
            heading + "x.htm\ny.htm\n"},
        {"gap ends the list", "RequiredFiles\tFile01\ta.htm\r\nRequiredFiles\tFile03\tb.htm\r\n", true, heading},
        {"empty first entry", "RequiredFiles\tFile01\tX\r\nRequiredFiles\tFile02\tb.htm\r\n", true, heading},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("a.htm", "<p>a</p>");
        std::string plain = "Setup\tName\tWayfend\r\n" + c.entries;
        ScrambleText(plain);
        CSettingsStore store;
        store.Load(dir.Write("Wayfend.ini", plain));
        std::string message;
        EXPECT_EQ(CheckRequiredFiles(dir.Path(), ReadRequiredFiles(store), message), c.complete) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

TEST(ProgramFolderPaths, RequiredFileKeysGoOnPastFile99)
{
    TempDir dir;
    dir.Write("a.htm", "<p>a</p>");
    std::string plain;
    for (int k = 1; k <= 99; ++k)
        plain += "RequiredFiles\tFile" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "\ta.htm\r\n";
    plain += "RequiredFiles\tFile100\tlast.htm\r\n";
    ScrambleText(plain);
    CSettingsStore store;
    store.Load(dir.Write("Wayfend.ini", plain));
    std::string message;
    EXPECT_FALSE(CheckRequiredFiles(dir.Path(), ReadRequiredFiles(store), message));
    EXPECT_EQ(message, "The following required files are missing:\n\nlast.htm\n");
}

TEST(FileUtils, RunProgramSplitsLikeAShellButRunsNoShell)
{
    TempDir dir;
    std::string marker = dir.File("made by touch; echo injected");
    EXPECT_TRUE(RunProgram("touch '" + marker + "'", WaitForExit::Yes));
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists(dir.File("injected")));

    EXPECT_FALSE(RunProgram("wayfend-no-such-program-here", WaitForExit::Yes));
    EXPECT_FALSE(RunProgram("touch 'unterminated", WaitForExit::Yes));
    std::string longLine = "true " + std::string(kMaxCommandLine - 5, 'a');
    ASSERT_EQ(longLine.size(), kMaxCommandLine);
    EXPECT_FALSE(RunProgram(longLine, WaitForExit::Yes));
    EXPECT_TRUE(RunProgram(longLine.substr(0, kMaxCommandLine - 1), WaitForExit::Yes));
}

// --- Files that are not regular files ---

// A named pipe, a folder, a socket and a device are unreadable files: nothing opens them in a
// way that could wait for a writer, and none is written. A fault here would hang the test, so
// an alarm ends it instead.
TEST(FileUtils, SpecialFilesAreUnreadableAndNeverBlock)
{
    ::alarm(20);
    TempDir dir;
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const std::string folder = dir.File("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    const std::string socketPath = dir.File("socket");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::string path;
        std::string reason;
        bool mayWrite;  // false for the device: a bug here must not write into it
    };
    const Case cases[] = {
        {pipe, "a named pipe, not a file", true},
        {folder, "a folder, not a file", true},
        {socketPath, "a socket, not a file", true},
        {"/dev/null", "a device, not a file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(FileExists(c.path));
        EXPECT_FALSE(IsRegularFile(c.path));
        EXPECT_EQ(GetFileLength(c.path), 0u);
        EXPECT_FALSE(ReadFileBytes(c.path, 1));
        FileRead read = ReadRegularFile(c.path);
        EXPECT_FALSE(read.bytes);
        EXPECT_EQ(read.error, c.reason);
        CSettingsStore store;
        EXPECT_EQ(store.Load(c.path), 0);
        CSitesList list;
        EXPECT_EQ(list.Load(c.path), 0);
        if (c.mayWrite) {
            const auto type = std::filesystem::symlink_status(c.path).type();
            EXPECT_FALSE(ReplaceFileContents(c.path, "bytes"));
            EXPECT_EQ(std::filesystem::symlink_status(c.path).type(), type);
        }
    }
    ::close(sock);
    ::alarm(0);

    FileRead missing = ReadRegularFile(dir.File("missing"));
    EXPECT_FALSE(missing.bytes);
    EXPECT_EQ(missing.error, "No such file or directory");
    EXPECT_TRUE(IsRegularFile(dir.Write("plain", "12345")));
    EXPECT_EQ(ReadRegularFile(dir.File("plain")).bytes, "12345");
}

// --- Saves keep what was set on the file ---

constexpr uid_t kNobody = 65534;

struct stat StatOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

// The names in a folder, hidden ones included.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileSave, NewContentKeepsTheOldFilesMode)
{
    for (mode_t mode : {0600, 0640, 0664, 0444}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const std::string path = dir.Write("Wayfend.ini", "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        // Root may write a read-only file, as opening it for writing would; others may not.
        const bool writable = mode != 0444 || ::geteuid() == 0;
        EXPECT_EQ(ReplaceFileContents(path, "new content"), writable);
        EXPECT_EQ(ReadBytes(path), writable ? "new content" : "old");
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"Wayfend.ini"});
    }
    // A new file is made as a plain open would make it.
    TempDir dir;
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(ReplaceFileContents(dir.File("fresh.wfd"), "x"));
    ::umask(mask);
    EXPECT_EQ(StatOf(dir.File("fresh.wfd")).st_mode & 07777, 0644u);
}

// A list reached through a link stays the shared list: the link is followed (relative links and
// chains of them too), and the file it names is replaced; a hard-linked file stays one file.
TEST(FileSave, LinksAreFollowedAndKept)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("shared"));
    const std::string shared = dir.Write("shared/wayfend.wfd", "old");
    std::filesystem::create_symlink("shared/wayfend.wfd", dir.File("link.wfd"));
    std::filesystem::create_symlink(dir.File("link.wfd"), dir.File("chain.wfd"));
    for (const char* name : {"link.wfd", "chain.wfd"}) {
        SCOPED_TRACE(name);
        const std::string content = std::string("through ") + name;
        ASSERT_TRUE(ReplaceFileContents(dir.File(name), content));
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File(name)));
        EXPECT_EQ(ReadBytes(shared), content);
    }
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"chain.wfd", "link.wfd", "shared"}));
    EXPECT_EQ(NamesIn(dir.File("shared")), std::vector<std::string>{"wayfend.wfd"});

    // A link to a file not there yet makes that file.
    std::filesystem::create_symlink("made.wfd", dir.File("dangling.wfd"));
    ASSERT_TRUE(ReplaceFileContents(dir.File("dangling.wfd"), "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling.wfd")));
    EXPECT_EQ(ReadBytes(dir.File("made.wfd")), "made");

    const std::string first = dir.Write("first.wfd", "old old old");
    std::filesystem::create_hard_link(first, dir.File("second.wfd"));
    ASSERT_TRUE(ReplaceFileContents(first, "new"));
    EXPECT_EQ(ReadBytes(dir.File("second.wfd")), "new");
    EXPECT_EQ(StatOf(first).st_ino, StatOf(dir.File("second.wfd")).st_ino);
}

// Following a link obeys the system's rule for links in a shared sticky folder: a link another
// user planted there (to a file of the saver's) is not followed.
TEST(FileSave, LinkOfAnotherUserInAStickySharedFolderIsNotFollowed)
{
    if (::geteuid() != 0 || ReadBytes("/proc/sys/fs/protected_symlinks").substr(0, 1) != "1")
        GTEST_SKIP() << "needs root and the system's protection of links in sticky folders";
    TempDir dir;
    const std::string precious = dir.Write("precious", "keep me");
    std::filesystem::create_directory(dir.File("shared"));
    ASSERT_EQ(::chmod(dir.File("shared").c_str(), 01777), 0);
    const std::string planted = dir.File("shared/wayfend.wfd");
    std::filesystem::create_symlink(precious, planted);
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    EXPECT_FALSE(ReplaceFileContents(planted, "overwritten"));
    EXPECT_EQ(ReadBytes(precious), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
}

// What an interrupted save left beside the file goes at the next save or load of that file;
// the temporary file of a save still running (it holds the lock) and other names stay.
TEST(FileSave, StaleTemporaryFilesGoAtTheNextSaveOrLoad)
{
    const std::pair<const char*, std::function<void(const std::string&)>> uses[] = {
        {"save", [](const std::string& path) { ReplaceFileContents(path, "saved"); }},
        {"settings load", [](const std::string& path) { CSettingsStore().Load(path); }},
        {"sites list load", [](const std::string& path) { CSitesList().Load(path); }},
    };
    for (const auto& [use, run] : uses) {
        SCOPED_TRACE(use);
        TempDir dir;
        const std::string path = dir.Write("wayfend.wfd", "list");
        dir.Write(".wayfend.wfd.saving-a1B2c3", "half a list");
        dir.Write(".wayfend.wfd.saving-Zz9Yy8", "");
        dir.Write(".wayfend.wfd.saving-long123", "not ours");
        dir.Write(".Wayfend.ini.saving-a1B2c3", "another file's");
        const std::string running = dir.Write(".wayfend.wfd.saving-run123", "being written");
        const int held = ::open(running.c_str(), O_RDONLY);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        run(path);
        ::close(held);
        EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{".Wayfend.ini.saving-a1B2c3",
                                           ".wayfend.wfd.saving-long123", ".wayfend.wfd.saving-run123",
                                           "wayfend.wfd"}));
    }
}

// Root may write every file and folder, so the checks of permissions run in a child that gives
// up root first: it becomes nobody, a member of `groups` as well. The child's exit code tells
// what came of the save.
enum ChildOutcome { kAsExpected = 0, kSaveResultWrong = 1, kCannotDropRoot = 3 };

void BecomeUnprivileged(std::vector<gid_t> groups = {})
{
    if (::geteuid() != 0)
        return;
    groups.push_back(kNobody);
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        ::_exit(kCannotDropRoot);
}

// A folder the unprivileged child may write.
void OpenToAll(const TempDir& dir)
{
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
}

TEST(FileSave, ReadOnlyFileInAWritableFolderIsNotReplaced)
{
    TempDir dir;
    OpenToAll(dir);
    const std::string path = dir.Write("wayfend.wfd", "old");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EXIT(
        {
            BecomeUnprivileged();
            ::_exit(ReplaceFileContents(path, "new") ? kSaveResultWrong : kAsExpected);
        },
        ::testing::ExitedWithCode(kAsExpected), "");
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0444u);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"wayfend.wfd"});
}

TEST(FileSave, WritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    TempDir dir;
    const std::string path = dir.Write("wayfend.wfd", "an old list that is longer");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    const ino_t inode = StatOf(path).st_ino;
    EXPECT_EXIT(
        {
            BecomeUnprivileged();
            ::_exit(ReplaceFileContents(path, "new list") ? kAsExpected : kSaveResultWrong);
        },
        ::testing::ExitedWithCode(kAsExpected), "");
    EXPECT_EQ(ReadBytes(path), "new list");
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"wayfend.wfd"});
}

// A list shared by the administrators' group stays writable for the group after any of them
// saves it, and a settings file only its owner may read stays so.
TEST(FileSave, GroupAndModeCarryOverToAnotherUsersSave)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user and group";
    const group* users = ::getgrnam("users");
    ASSERT_NE(users, nullptr);
    const gid_t shared = users->gr_gid;
    TempDir dir;
    OpenToAll(dir);
    const std::string list = dir.Write("wayfend.wfd", "old");
    ASSERT_EQ(::chown(list.c_str(), 0, shared), 0);
    ASSERT_EQ(::chmod(list.c_str(), 0664), 0);
    const std::string settings = dir.Write("Wayfend.ini", "old");
    ASSERT_EQ(::chown(settings.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(settings.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            BecomeUnprivileged({shared});
            ::_exit(ReplaceFileContents(list, "new") && ReplaceFileContents(settings, "new") ? kAsExpected
                                                                                              : kSaveResultWrong);
        },
        ::testing::ExitedWithCode(kAsExpected), "");
    EXPECT_EQ(ReadBytes(list), "new");
    EXPECT_EQ(StatOf(list).st_gid, shared);
    EXPECT_EQ(StatOf(list).st_mode & 07777, 0664u);
    EXPECT_EQ(ReadBytes(settings), "new");
    EXPECT_EQ(StatOf(settings).st_uid, kNobody);
    EXPECT_EQ(StatOf(settings).st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace wayfend
