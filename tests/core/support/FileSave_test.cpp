// Reads and saves of the program's files under their locks: a kill at any moment of a write in
// place leaves the old or the new content (repaired by the next read from the recovery copy),
// a load racing saves never gives a cut or an empty list, and two programs that change one file
// at once lose none of each other's edits.
//
// The loops are short for the test command; WAYFEND_LONG_ROUNDS sets how many rounds each runs
// (the figures in the output are what a long run by hand reports).
#include "tests/core/support/ScrambledText.h"
#include "tests/core/support/TempDir.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"
#include "core/support/FileUtils.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>

namespace wayfend {
namespace {

using test::ReadBytes;
using test::Scrambled;
using test::TempDir;

int Rounds(int shortRun)
{
    const char* rounds = std::getenv("WAYFEND_LONG_ROUNDS");
    return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : shortRun;
}

// A scrambled sites list of `count` websites whose titles carry `mark`.
std::string ListOf(int count, const std::string& mark)
{
    std::string plain;
    for (int n = 1; n <= count; ++n)
        plain += "Group " + std::to_string(n % 40) + "\t" + mark + " website " + std::to_string(n) + "\thttp://s"
            + std::to_string(n) + ".example/\r\n";
    return Scrambled(plain);
}

// Runs `work` in a child process and returns its id; the child ends when `work` returns.
pid_t Spawn(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    return child;
}

void KillAndReap(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

bool ExitedCleanly(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --- A kill during a write in place ---

// Writes in place happen for a file with several hard links and for a file in a folder that
// takes no new file. The recovery copy lies beside the file where the folder takes it, else in
// the user's state folder. A child saves the new list and is killed at a random moment of the
// save; the next read gives the old list or the new one, byte for byte, and leaves no copy.
TEST(FileSaveInPlace, KillAtAnyMomentLeavesTheOldOrTheNewList)
{
    TempDir state;
    ASSERT_EQ(::setenv("XDG_STATE_HOME", state.Path().c_str(), 1), 0);
    const std::string oldList = ListOf(32000, "Old");
    const std::string newList = ListOf(31000, "New");
    struct Case {
        const char* name;
        bool blockCopyBeside;  // a folder at the copy's place beside the file
    };
    const Case cases[] = {
        {"copy beside the file", false},
        {"copy in the user's state folder", true},
    };
    std::mt19937 random(20270104);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Write("wayfend.wfd", oldList);
        std::filesystem::create_hard_link(path, dir.File("other-name.wfd"));
        if (c.blockCopyBeside)
            std::filesystem::create_directory(RecoveryCopyBeside(path));

        // One undisturbed save gives the time over which the kills are spread.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(ReplaceFileContents(path, newList));
        const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        int torn = 0;
        int gaveOld = 0;
        int gaveNew = 0;
        const int kills = Rounds(25);
        for (int round = 0; round < kills; ++round) {
            ASSERT_TRUE(ReplaceFileContents(path, oldList));
            std::uniform_int_distribution<long> delay(0, saveTime.count() * 3 / 2 + 200);
            const pid_t child = Spawn([&] { ReplaceFileContents(path, newList); });
            ::usleep(static_cast<useconds_t>(delay(random)));
            KillAndReap(child);
            FileRead read = ReadRegularFile(path);
            ASSERT_TRUE(read.bytes) << read.error;
            if (*read.bytes == oldList)
                ++gaveOld;
            else if (*read.bytes == newList)
                ++gaveNew;
            else
                ++torn;
            EXPECT_EQ(ReadBytes(path), *read.bytes) << "the read repairs the file itself";
            EXPECT_FALSE(std::filesystem::is_regular_file(RecoveryCopyBeside(path)));
        }
        std::cout << c.name << ": " << torn << " torn files of " << kills << " kills (" << gaveOld << " old, "
                  << gaveNew << " new)\n";
        EXPECT_EQ(torn, 0);
        EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
    }
}

// A recovery copy that was itself cut (its save was killed before it touched the file) is worth
// nothing and goes; a copy made for another file is never put back.
TEST(FileSaveInPlace, OnlyAWholeCopyOfThisFileIsPutBack)
{
    TempDir dir;
    const std::string torn("torn\0\0\0", 7);
    const std::string path = dir.Write("wayfend.wfd", torn);
    std::filesystem::create_hard_link(path, dir.File("other.wfd"));
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The heading names the device, inode, size and digest of the old content, and the digest of
    // the file's path, as a save writes it.
    auto copyOf = [&](const std::string& old, const std::string& forPath) {
        g_autofree gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, old.c_str(), -1);
        g_autofree gchar* pathDigest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, forPath.c_str(), -1);
        return "wayfend recovery copy " + std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " "
            + std::to_string(old.size()) + " " + digest + " " + pathDigest + "\n" + old;
    };
    const std::string whole = copyOf("current\r\n", path);
    struct Case {
        const char* name;
        std::string copy;
        std::string expected;
    };
    const Case cases[] = {
        {"whole copy", whole, "current\r\n"},
        {"cut copy", whole.substr(0, whole.size() - 3), torn},
        {"copy of another file", copyOf("current\r\n", dir.File("elsewhere.wfd")), torn},
    };
    const std::string copy = RecoveryCopyBeside(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReplaceFileContents(path, torn));
        dir.Write(".wayfend.wfd.recovery", c.copy);
        FileRead read = ReadRegularFile(path);
        ASSERT_TRUE(read.bytes);
        EXPECT_EQ(*read.bytes, c.expected);
        EXPECT_EQ(ReadBytes(path), c.expected);
        EXPECT_FALSE(std::filesystem::exists(copy));
    }
}

// --- Loads racing saves ---

// A child saves two lists of different lengths in turn, by renames and by writes in place, while
// the test loads the list again and again: every load gives one list or the other, whole.
TEST(FileSaveRace, LoadRacingSavesGivesAWholeList)
{
    TempDir state;
    ASSERT_EQ(::setenv("XDG_STATE_HOME", state.Path().c_str(), 1), 0);
    const std::string listA = ListOf(3000, "A");
    const std::string listB = ListOf(1000, "B");
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "writes in place" : "renames");
        TempDir dir;
        const std::string path = dir.Write("wayfend.wfd", listA);
        if (inPlace)
            std::filesystem::create_hard_link(path, dir.File("other.wfd"));
        const pid_t saver = Spawn([&] {
            for (int n = 0;; ++n)
                ReplaceFileContents(path, n % 2 ? listA : listB);
        });
        int cut = 0;
        const int loads = Rounds(300);
        for (int n = 0; n < loads; ++n) {
            CSitesList list;
            list.Load(path);
            const std::size_t count = list.Sites().size();
            if (!list.ReadProblem().empty() || (count != 3000 && count != 1000))
                ++cut;
        }
        KillAndReap(saver);
        std::cout << (inPlace ? "writes in place" : "renames") << ": " << cut << " cut or empty tables of " << loads
                  << " racing loads\n";
        EXPECT_EQ(cut, 0);
    }
}

// --- Two writers ---

// Two programs write one file at once, each its own edits through a store or a list of its own
// (loaded once, as the program loads it): no edit of either is lost.
TEST(FileSaveWriters, TwoWritersLoseNoEdit)
{
    const int edits = Rounds(40);
    struct Case {
        const char* name;
        std::string initial;
        std::function<void(const std::string& path, const std::string& writer, int n)> edit;
        std::function<int(const std::string& path)> editsFound;
    };
    const Case cases[] = {
        {"settings file", Scrambled("Setup\tName\tWayfend\r\n"),
            [](const std::string& path, const std::string& writer, int n) {
                static CSettingsStore store;
                if (n == 0)
                    store.Load(path);
                store.PutString("Edits", writer + std::to_string(n), "1");
            },
            [](const std::string& path) {
                CSettingsStore store;
                store.Load(path);
                return static_cast<int>(store.Table().size()) - 1;
            }},
        {"sites list", Scrambled("Kids\tZoo\thttp://zoo.example/\r\n"),
            [](const std::string& path, const std::string& writer, int n) {
                static CSitesList list;
                if (n == 0)
                    list.Load(path);
                const SiteRecord site{0, writer, "Edit " + std::to_string(n), "http://e.example/"};
                SiteRecord inserted = site;
                list.InsertSite(inserted);
                bool takenIn = false;
                list.SaveEdit(path,
                    [site](CSitesList& now) {
                        SiteRecord again = site;
                        return now.InsertSite(again) ? std::string() : std::string("full");
                    },
                    takenIn);
            },
            [](const std::string& path) {
                CSitesList list;
                list.Load(path);
                return static_cast<int>(list.Sites().size()) - 1;
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Write("file", c.initial);
        auto writer = [&](const std::string& name) {
            return Spawn([&, name] {
                for (int n = 0; n < edits; ++n)
                    c.edit(path, name, n);
            });
        };
        const pid_t first = writer("first");
        const pid_t second = writer("second");
        EXPECT_TRUE(ExitedCleanly(first));
        EXPECT_TRUE(ExitedCleanly(second));
        const int found = c.editsFound(path);
        std::cout << c.name << ": " << 2 * edits - found << " lost edits of " << 2 * edits << "\n";
        EXPECT_EQ(found, 2 * edits);
    }
}

}  // namespace
}  // namespace wayfend
