// File and path utilities: folder texts, file tests, the required-files check and RunProgram.
#include "TempDir.h"
#include "settings/Scrambler.h"
#include "settings/SettingsAccess.h"
#include "settings/SettingsStore.h"
#include "support/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace wayfend {
namespace {

using test::TempDir;

class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramFolders(); }
    void TearDown() override
    {
        SetSettingsStore(nullptr);
        ResetProgramFolders();
    }
};

TEST_F(ProgramFolders, ProgramFolderIsTheFolderOfTheRunningProgram)
{
    std::string folder = GetProgramPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(GetProgramPath("1033"), folder + "1033");
}

TEST_F(ProgramFolders, ResourcePathJoinsWithASlashOnlyForANonEmptyName)
{
    SetResourceFolder("/opt/wayfend/1033");
    EXPECT_EQ(GetResourcePath(), "/opt/wayfend/1033");
    EXPECT_EQ(GetResourcePath("Wayfend.ini"), "/opt/wayfend/1033/Wayfend.ini");
}

TEST_F(ProgramFolders, UnsetResourceFolderFallsBackToTheSettingThenTools)
{
    SetProgramFolder("/opt/wayfend");
    EXPECT_EQ(GetResourcePath("x"), "/opt/wayfend/tools/x");

    ResetProgramFolders();
    TempDir dir;
    std::string plain = "Setup\tResourcePath\t/srv/res\r\n";
    ScrambleText(plain);
    CSettingsStore store;
    store.Load(dir.Write("Wayfend.ini", plain));
    SetSettingsStore(&store);
    EXPECT_EQ(GetResourcePath("x"), "/srv/res/x");
}

TEST_F(ProgramFolders, TooLongResourceFolderIsNotTaken)
{
    SetResourceFolder("/first");
    SetResourceFolder(std::string(kMaxPathLength, 'a'));
    EXPECT_EQ(GetResourcePath(), "/first");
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

TEST_F(ProgramFolders, RequiredFilesStopAtTheFirstAbsentKeyAndListEveryMissingFile)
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
        SetSettingsStore(&store);
        SetResourceFolder(dir.Path());
        std::string message;
        EXPECT_EQ(CheckRequiredFiles(message), c.complete) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
        SetSettingsStore(nullptr);
    }
}

TEST_F(ProgramFolders, RequiredFileKeysGoOnPastFile99)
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
    SetSettingsStore(&store);
    SetResourceFolder(dir.Path());
    std::string message;
    EXPECT_FALSE(CheckRequiredFiles(message));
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

}  // namespace
}  // namespace wayfend
