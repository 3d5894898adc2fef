// The settings store and its file: the scrambler, the line rules, reads with defaults, writes
// that rewrite the whole file, and writes that fail without harming the old file.
#include "tests/core/support/ScrambledText.h"
#include "tests/core/support/TempDir.h"
#include "core/settings/Scrambler.h"
#include "core/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace wayfend {
namespace {

using test::ReadBytes;
using test::Scrambled;
using test::TempDir;


// A store loaded from a settings file with the given decoded text.
struct LoadedStore {
    explicit LoadedStore(const std::string& plain)
        : path(dir.Write("Wayfend.ini", Scrambled(plain)))
    {
        store.Load(path);
    }
    TempDir dir;
    std::string path;
    CSettingsStore store;
};

// --- The byte scrambler ---

TEST(Scrambler, EveryByteButTheEncodedZeroReadsBackAsWritten)
{
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        unsigned char expected = byte == '0' ? scrambler::kPlaceholder : byte;
        EXPECT_EQ(UnscrambleByte(ScrambleByte(byte)), expected) << "byte " << b;
    }
}

TEST(Scrambler, SeparatorsHaveTheirOwnCodesThatNoFieldByteShiftsOnto)
{
    EXPECT_EQ(ScrambleByte('\t'), scrambler::kTab);
    EXPECT_EQ(ScrambleByte('\r'), scrambler::kCarriageReturn);
    EXPECT_EQ(ScrambleByte('\n'), scrambler::kLineFeed);
    for (int b = 1; b < 256; ++b) {
        if (b == '\t' || b == '\r' || b == '\n')
            continue;
        unsigned char code = ScrambleByte(static_cast<unsigned char>(b));
        EXPECT_NE(code, scrambler::kTab);
        EXPECT_NE(code, scrambler::kCarriageReturn);
        EXPECT_NE(code, scrambler::kLineFeed);
    }
}

TEST(Scrambler, CopyFieldCutsWithDotsAndRestoresTheZeroDigit)
{
    struct Case {
        std::string source;
        std::size_t size;
        std::string expected;
    };
    const std::string p(1, static_cast<char>(scrambler::kPlaceholder));
    const Case cases[] = {
        {"", 33, ""},
        {std::string(32, 'a'), 33, std::string(32, 'a')},
        {std::string(33, 'a'), 33, std::string(29, 'a') + "..."},
        {std::string(199, 'v'), 200, std::string(199, 'v')},
        {std::string(250, 'v'), 200, std::string(196, 'v') + "..."},
        {"a" + p + "b" + p, 33, "a0b0"},
        {"0", 33, "0"},
        // UTF-8 text is cut before the character that would be split ("é" is two bytes); other
        // bytes are cut where the width says.
        {std::string(15, 'a') + "\xc3\xa9" + std::string(20, 'x'), 20, std::string(15, 'a') + "..."},
        {std::string(15, 'a') + "\xc3\xa9" + std::string(20, 'x') + "\xff", 20, std::string(15, 'a') + "\xc3..."},
        {std::string(14, 'a') + "\xd0\x96\xd0\x96" + std::string(20, 'x'), 20, std::string(14, 'a') + "\xd0\x96..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyField(c.source, c.size), c.expected) << c.source;
}

TEST(Scrambler, AppendFieldWritesTheSeparatorOfAnEmptyField)
{
    std::string buffer;
    AppendField(buffer, "Setup", FieldEnd::Tab);
    AppendField(buffer, "", FieldEnd::Tab);
    AppendField(buffer, "1", FieldEnd::LineEnd);
    EXPECT_EQ(buffer, "Setup\t\t1\r\n");
}

// --- Reading lines ---

TEST(SettingsStore, LineRules)
{
    struct Case {
        const char* name;
        std::string plain;
        std::string section, key;
        std::string expected;  // GetString with default "dflt"
    };
    const Case cases[] = {
        {"plain line", "Setup\tName\tKids\r\n", "Setup", "Name", "Kids"},
        {"no tab", "SetupName\r\n", "SetupName", "", "dflt"},
        {"leading tab", "\tSetup\tName\tKids\r\n", "Setup", "Name", "dflt"},
        {"no second tab: empty value", "Setup\tName\r\n", "Setup", "Name", ""},
        {"fields after the third ignored", "Setup\tName\tA\tB\tC\r\n", "Setup", "Name", "A"},
        {"X reads as empty", "Setup\tName\tX\r\n", "Setup", "Name", ""},
        {"x reads as empty", "Setup\tName\tx\r\n", "Setup", "Name", ""},
        {"X and a blank reads as X", "Setup\tName\tX \r\n", "Setup", "Name", "X"},
        {"trailing blanks trimmed", "Setup  \tName \tKids   \r\n", "Setup", "Name", "Kids"},
        {"blank key ignored", "Setup\t   \tKids\r\n", "Setup", "   ", "dflt"},
        {"LF only", "Setup\tA\t1\nSetup\tName\tKids\n", "Setup", "Name", "Kids"},
        {"CR only", "Setup\tA\t1\rSetup\tName\tKids\r", "Setup", "Name", "Kids"},
        // A file whose text stops inside a line was cut: it is unreadable, not a shorter table.
        {"no final line end", "Setup\tName\tKids", "Setup", "Name", "dflt"},
        {"first duplicate wins, any case", "Setup\tName\tA\r\nsetup\tNAME\tB\r\n", "Setup", "Name", "A"},
        {"long value cut", "Setup\tName\t" + std::string(200, 'v') + "\r\n", "Setup", "Name",
            std::string(196, 'v') + "..."},
        {"long section cut", std::string(33, 's') + "\tName\tKids\r\n", std::string(29, 's') + "...", "Name",
            "Kids"},
        {"399 characters read", "S\tK\t" + std::string(395, 'v') + "\r\n", "S", "K", std::string(196, 'v') + "..."},
        {"400 characters ignored", "S\tK\t" + std::string(396, 'v') + "\r\n", "S", "K", "dflt"},
        {"digit zero survives the round trip", "Setup\tCount\t10 20\r\n", "Setup", "Count", "10 20"},
    };
    for (const Case& c : cases) {
        LoadedStore loaded(c.plain);
        EXPECT_EQ(loaded.store.GetString(c.section, c.key, "dflt"), c.expected) << c.name;
    }
}

TEST(SettingsStore, PlaceholderInAFieldReadsBackAsZero)
{
    std::string p(1, static_cast<char>(scrambler::kPlaceholder));
    LoadedStore loaded("Setup\tName\ta" + p + "b\r\n");
    EXPECT_EQ(loaded.store.GetString("Setup", "Name"), "a0b");
}

TEST(SettingsStore, PlainTextIsNotReadAsSettings)
{
    TempDir dir;
    std::string path = dir.Write("Wayfend.ini", "Setup\tName\tKids\r\n");
    CSettingsStore store;
    store.Load(path);
    EXPECT_EQ(store.GetString("Setup", "Name", "dflt"), "dflt");
}

TEST(SettingsStore, SequenceNumbersCountAcceptedLinesDuplicatesIncluded)
{
    LoadedStore loaded("Setup\tA\t1\r\nbad line\r\nSetup\tA\t2\r\nSetup\tB\t3\r\n");
    SettingRecord record;
    EXPECT_EQ(loaded.store.Get("Setup", "B", std::nullopt, record), 3);
    EXPECT_EQ(loaded.store.LineCount(), 3);
    EXPECT_EQ(loaded.store.Get("Setup", "missing", "d", record), -1);
    EXPECT_EQ(record.value, "d");
}

// --- Integer reads ---

TEST(SettingsStore, IntegerReads)
{
    struct Case {
        const char* stored;  // nullptr: the key is absent
        int expected;
    };
    const Case cases[] = {
        {nullptr, 77}, {"", 0}, {"abc", 0}, {"42", 42}, {"  -7x", -7}, {"+5", 5}, {"12 34", 12},
        {"99999999999", 2147483647},
    };
    for (const Case& c : cases) {
        std::string plain = "Setup\tOther\t1\r\n";
        if (c.stored)
            plain += std::string("Setup\tValue\t") + c.stored + "\r\n";
        LoadedStore loaded(plain);
        EXPECT_EQ(loaded.store.GetInt("Setup", "Value", 77), c.expected) << (c.stored ? c.stored : "absent");
    }
}

// --- Files that load nothing ---

TEST(SettingsStore, NothingLoadedGivesDefaultsAndRefusesWrites)
{
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // nullopt: no file at all
    };
    const Case cases[] = {
        {"missing file", std::nullopt},
        {"empty file", std::string()},
        {"only rejected lines", Scrambled("no tab here\r\n\tleading tab\r\n")},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string path = dir.File("Wayfend.ini");
        if (c.bytes)
            dir.Write("Wayfend.ini", *c.bytes);
        CSettingsStore store;
        EXPECT_EQ(store.Load(path), 0) << c.name;
        EXPECT_EQ(store.GetInt("Setup", "AllowPrint", 1), 1) << c.name;
        EXPECT_EQ(store.GetString("Setup", "Name", "Wayfend"), "Wayfend") << c.name;
        EXPECT_EQ(store.PutString("Setup", "Name", "Kids"), 0) << c.name;
        EXPECT_EQ(store.PutInt("Setup", "AllowPrint", 0), 0) << c.name;
        if (c.bytes)
            EXPECT_EQ(ReadBytes(path), *c.bytes) << c.name;
        else
            EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    }
}

// --- Writes ---

TEST(SettingsStore, PutRewritesTheFileSortedByLowerCasedKey)
{
    LoadedStore loaded("Setup\tName\tA\r\nSetup\tAllowPrint\t1\r\nRequiredFiles\tFile01\tx.htm\r\n");
    ASSERT_EQ(loaded.store.PutString("setup", "NAME", "Kids"), 1);
    EXPECT_EQ(ReadBytes(loaded.path),
        Scrambled("RequiredFiles\tFile01\tx.htm\r\nSetup\tAllowPrint\t1\r\nsetup\tNAME\tKids\r\n"));
    EXPECT_EQ(loaded.store.GetString("Setup", "Name"), "Kids");
}

TEST(SettingsStore, WrittenValuesReadBackAsTheFileHoldsThem)
{
    struct Case {
        std::string written;
        std::string readBack;
    };
    const Case cases[] = {
        {"trailing   ", "trailing"},
        {std::string(250, 'v'), std::string(196, 'v') + "..."},
        {"X", ""},
        {"100", "100"},
    };
    for (const Case& c : cases) {
        LoadedStore loaded("Setup\tName\tA\r\n");
        ASSERT_EQ(loaded.store.PutString("Setup", "Value", c.written), 1);
        EXPECT_EQ(loaded.store.GetString("Setup", "Value"), c.readBack);
        CSettingsStore fresh;
        fresh.Load(loaded.path);
        EXPECT_EQ(fresh.GetString("Setup", "Value"), c.readBack);
    }
}

// A tab or a line end would end the field or the line in the file, and the rest would be read as
// settings of its own: the write is refused, and neither the file nor the table changes.
TEST(SettingsStore, PutStringRefusesTabsAndLineEnds)
{
    struct Case {
        std::string section, key, value;
    };
    const Case cases[] = {
        {"Setup", "Welcome", "http://start.example/\tSetup\tMagic\tx"},
        {"Setup", "SitesFile", "/tmp/a\r\nSetup\tWelcome\thttp://evil.example/"},
        {"Setup", "SitesFile", "/tmp/lf\nonly"},
        {"Setup", "SitesFile", "/tmp/cr\ronly"},
        {"Setup", "Name\tEvil", "x"},
        {"Setup\nEvil", "Name", "x"},
    };
    for (const Case& c : cases) {
        LoadedStore loaded("Setup\tName\tA\r\nSetup\tWelcome\thttp://start.example/\r\n");
        const std::string before = ReadBytes(loaded.path);
        EXPECT_EQ(loaded.store.PutString(c.section, c.key, c.value), 0) << c.value;
        EXPECT_EQ(ReadBytes(loaded.path), before) << c.value;
        EXPECT_EQ(loaded.store.Table().size(), 2u) << c.value;
        EXPECT_EQ(loaded.store.GetString("Setup", "Welcome"), "http://start.example/") << c.value;
    }
    EXPECT_TRUE(HoldsTabOrLineBreak("a\tb"));
    EXPECT_FALSE(HoldsTabOrLineBreak("a b\v\f"));
}

// A write that does not reach the file leaves the table as it was: a later write of another
// setting does not carry the refused value into the file.
TEST(SettingsStore, FailedWriteLeavesTheTableAsItWas)
{
    LoadedStore loaded("Setup\tName\tA\r\n");
    const std::string path = loaded.path;
    // Nothing can be written where a folder stands in the file's place, whoever runs the test.
    std::filesystem::rename(path, path + ".away");
    std::filesystem::create_directory(path);
    EXPECT_EQ(loaded.store.PutString("Setup", "Name", "Changed"), 0);
    EXPECT_EQ(loaded.store.PutString("Setup", "Magic", "refused"), 0);
    EXPECT_EQ(loaded.store.GetString("Setup", "Name"), "A");
    EXPECT_EQ(loaded.store.GetString("Setup", "Magic", "none"), "none");

    std::filesystem::remove(path);
    std::filesystem::rename(path + ".away", path);
    ASSERT_EQ(loaded.store.PutString("Setup", "Other", "1"), 1);
    CSettingsStore fresh;
    fresh.Load(path);
    EXPECT_EQ(fresh.GetString("Setup", "Name"), "A");
    EXPECT_EQ(fresh.GetString("Setup", "Magic", "none"), "none");
}

TEST(SettingsStore, PutIntWritesDecimalText)
{
    LoadedStore loaded("Setup\tName\tA\r\n");
    ASSERT_EQ(loaded.store.PutInt("Setup", "AllowPrint", -3), 1);
    EXPECT_EQ(loaded.store.GetString("Setup", "AllowPrint"), "-3");
}

// The program's store was loaded at start-up; another program (wayfendctl) changes the file
// afterwards. The program's next write goes into the file as it is then: the other program's
// edit stays, and the table takes it in. A file that can no longer be read takes no write.
TEST(SettingsStore, WriteAfterAnotherProgramsEditKeepsThatEdit)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> otherEdit;
        int result;
        std::string otherValue;  // of Setup Other in the file afterwards
        std::string failure;     // the reason of a refused write
    };
    const Case cases[] = {
        {"a setting of its own",
            [](const std::string& path) {
                CSettingsStore other;
                other.Load(path);
                other.PutString("Setup", "Other", "theirs");
            },
            1, "theirs", ""},
        {"the same setting, rewritten whole",
            [](const std::string& path) { ReplaceFileContents(path, Scrambled("Setup\tName\tB\r\nSetup\tOther\ty\r\n")); },
            1, "y", ""},
        {"the file cut inside a line",
            [](const std::string& path) { ReplaceFileContents(path, Scrambled("Setup\tName\tB\r\nSetup\tOth")); }, 0,
            "", kFileEndsInsideALine},
        {"the file emptied",
            [](const std::string& path) { ReplaceFileContents(path, ""); }, 0, "",
            "the file holds no valid setting any more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedStore loaded("Setup\tName\tA\r\n");
        c.otherEdit(loaded.path);
        const std::string between = ReadBytes(loaded.path);
        EXPECT_EQ(loaded.store.PutString("Setup", "Name", "Mine"), c.result);
        CSettingsStore file;
        file.Load(loaded.path);
        if (c.result == 1) {
            EXPECT_EQ(file.GetString("Setup", "Name"), "Mine");
            EXPECT_EQ(file.GetString("Setup", "Other"), c.otherValue);
            EXPECT_EQ(loaded.store.GetString("Setup", "Other"), c.otherValue);
        } else {
            EXPECT_EQ(ReadBytes(loaded.path), between);
            EXPECT_EQ(loaded.store.LastSaveProblem().failure, SaveFailure::FileChanged);
            EXPECT_EQ(loaded.store.LastSaveProblem().detail, c.failure);
            EXPECT_EQ(loaded.store.GetString("Setup", "Name"), "A");
        }
    }
}

TEST(SettingsStore, FailedWriteLeavesTheOldFileByteForByte)
{
    // Root writes into any folder whatever its mode, so the write runs as an unprivileged user.
    LoadedStore loaded("Setup\tName\tA\r\n");
    const std::string before = ReadBytes(loaded.path);
    // Neither the file nor its folder may be written.
    ASSERT_EQ(::chmod(loaded.path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(loaded.dir.Path().c_str(), 0555), 0);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            ::_exit(loaded.store.PutString("Setup", "Name", "Kids") == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes(loaded.path), before);
}

}  // namespace
}  // namespace wayfend
