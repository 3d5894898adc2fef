// The log file: off outside debug mode, its name and first line in UTC, entries on disk at
// once with CR LF line ends, counting by mark or by the words error and timeout, the closing
// entry, and no file left behind by a run that counted nothing.
#include "tests/core/support/TempDir.h"
#include "core/log/LogFile.h"
#include "core/settings/AppSettings.h"
#include "core/support/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace wayfend {
namespace {

using namespace std::chrono;
using test::ReadBytes;
using test::TempDir;

// Most tests drive a CLogFile through a clock variable they set themselves, then compare the bytes
// on disk with literal text, so times and line ends are checked exactly. The LogFileTest fixture
// supplies the folder, the clock and a list that collects box texts. A typical test opens a log at
// kOpened, writes entries, moves the clock to kClosed, closes, and reads the file back. The
// UtcTimeTest cases swap the process time zone for a distant one and check the time functions and
// the default clock against it.
constexpr UtcTime At(year_month_day date, hours h, minutes m, seconds s)
{
    // The date becomes midnight UTC and the parts are added to it, so no local time zone enters
    // the value.
    return UtcTime{sys_days{date}} + h + m + s;
}

// 14:05:09 UTC on Monday, 2 March 2009, and a later moment of the same day.
constexpr UtcTime kOpened = At(2009y / March / 2, 14h, 5min, 9s);
constexpr UtcTime kClosed = At(2009y / March / 2, 16h, 30min, 0s);

// Two spaces separate date and time, and the second CR LF leaves a blank line before the first
// entry.
const std::string kFirstLines = "WFD Log initiated Monday, March 02, 2009  14:05:09 (UTC)\r\n\r\n";
// The leading CR LF puts a blank line between the last entry, which already ends its own line, and
// the closing text.
const std::string kClosingEntry = "\r\nLog terminated Monday, March 02, 2009  16:30:00 (UTC)\r\n\r\n\r\n";

bool IsEmptyFolder(const std::string& path)
{
    return std::filesystem::is_empty(path);
}

// A log folder, a clock the test sets, and the message boxes the log asked for.
class LogFileTest : public ::testing::Test {
protected:
    // Both callbacks capture the fixture: the clock reads `now` at each call, so a test can change
    // the time of an open log, and box texts land in `boxes`. The log must therefore not outlive
    // the fixture.
    CLogFile Open(int level = kDebugModeLevel, std::string_view prefix = "WFD")
    {
        return CLogFile(dir.Path(), prefix, level, [this] { return now; },
            [this](const std::string& text) { boxes.push_back(text); });
    }

    TempDir dir;
    UtcTime now = kOpened;
    std::vector<std::string> boxes;
};

// --- Off outside debug mode ---

TEST_F(LogFileTest, OffLogMakesNoFileShowsNoBoxAndClosesToNothing)
{
    for (int level : {0, -1}) {
        CLogFile log = Open(level);
        log.Write("Navigate error, attempted url:\r\n\thttp://a.example/", LogCount::Always, LogBox::Show);
        // Neither deletion is asked for, so the empty folder below means no file was made, not
        // that one was removed.
        log.Close(DeleteWhenEmpty::No, DeleteInAnyCase::No);
        EXPECT_FALSE(log.FileCreated()) << "level " << level;
        EXPECT_TRUE(IsEmptyFolder(dir.Path())) << "level " << level;
        EXPECT_TRUE(boxes.empty()) << "level " << level;
    }
}

// --- Name and first line ---

TEST_F(LogFileTest, FileIsNamedAfterPrefixAndUtcStartAndBeginsWithItsFirstLine)
{
    CLogFile log = Open(kDebugModeLevel, "KIOSK");
    // Month, day and time parts are zero-padded: 2 March becomes 0302 and 14:05:09 becomes 140509.
    EXPECT_EQ(log.FilePath(), dir.Path() + "/KIOSK_20090302_140509.log");
    EXPECT_EQ(ReadBytes(log.FilePath()), "KIOSK Log initiated Monday, March 02, 2009  14:05:09 (UTC)\r\n\r\n");
}

TEST_F(LogFileTest, SmallRunLeavesExactlyTheseBytes)
{
    CLogFile log = Open();
    log.Write("Startup complete", LogCount::Always, LogBox::None);
    // Line breaks inside an entry stay as given; the log adds just one CR LF at its end.
    log.Write("Popup blocked on page:\r\n\thttp://a.example/\r\nAttempted url:\r\n\thttp://b.example/",
        LogCount::Always, LogBox::None);
    // This entry holds neither keyword and adds nothing to the count; the two marked entries
    // before it are what keep the file when it closes with DeleteWhenEmpty::Yes.
    log.Write("just a note", LogCount::ByKeyword, LogBox::None);
    // The clock must move before Close, which takes the time of the closing entry from it.
    now = kClosed;
    log.Close(DeleteWhenEmpty::Yes, DeleteInAnyCase::No);

    EXPECT_EQ(ReadBytes(log.FilePath()),
        kFirstLines + "Startup complete\r\n"
                      "Popup blocked on page:\r\n\thttp://a.example/\r\nAttempted url:\r\n\thttp://b.example/\r\n"
                      "just a note\r\n"
            + kClosingEntry);
}

TEST_F(LogFileTest, EachEntryIsOnDiskWhenWriteReturns)
{
    CLogFile log = Open();
    log.Write("Ready to show main window.", LogCount::Always, LogBox::None);
    // The log is still open here, so the bytes cannot have come from closing or destroying it.
    EXPECT_EQ(ReadBytes(log.FilePath()), kFirstLines + "Ready to show main window.\r\n");
}

// --- Counting ---

TEST_F(LogFileTest, EntriesCountWhenMarkedOrByTheWordsErrorAndTimeoutInAnyCase)
{
    struct Case {
        const char* text;
        LogCount count;
        int expected;
    };
    // By keyword, each of the two words adds at most one: three spellings of error give 1, while
    // error plus timeout gives 2. A marked entry counts 1 whatever it contains, and empty text
    // counts 0 even when marked.
    const Case cases[] = {
        {"Page shown", LogCount::ByKeyword, 0},
        {"Navigate Error", LogCount::ByKeyword, 1},
        {"connection TIMEOUT", LogCount::ByKeyword, 1},
        {"errors: eRRor, error", LogCount::ByKeyword, 1},
        {"Error after a TimeOut", LogCount::ByKeyword, 2},
        {"Startup complete", LogCount::Always, 1},
        {"error and timeout", LogCount::Always, 1},
        {"", LogCount::Always, 0},
        {"", LogCount::ByKeyword, 0},
    };
    for (const Case& c : cases) {
        // A new log for each case starts the count at zero again.
        CLogFile log = Open();
        log.Write(c.text, c.count, LogBox::None);
        EXPECT_EQ(log.CountedEntries(), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(LogFileTest, EmptyTextWritesNothingButShowsARequestedBox)
{
    CLogFile log = Open();
    log.Write("", LogCount::Always, LogBox::Show);
    // Not even a line end is added for empty text.
    EXPECT_EQ(ReadBytes(log.FilePath()), kFirstLines);
    EXPECT_EQ(log.CountedEntries(), 0);
    // The list holds one empty string, which is different from no box at all.
    EXPECT_EQ(boxes, std::vector<std::string>{""});
}

// --- Message boxes ---

TEST_F(LogFileTest, BoxShowsTheEntryTextOnlyWhenAsked)
{
    CLogFile log = Open();
    log.Write("first", LogCount::Always, LogBox::None);
    log.Write("second\r\n\tline", LogCount::Always, LogBox::Show);
    EXPECT_EQ(boxes, std::vector<std::string>{"second\r\n\tline"});
}

TEST_F(LogFileTest, MissingFolderDropsEntriesButStillShowsBoxes)
{
    // The log gets a folder that was never created. It does not create it either, as the check
    // that the parent folder is still empty shows.
    CLogFile log(dir.File("missing"), "WFD", kDebugModeLevel, [this] { return now; },
        [this](const std::string& text) { boxes.push_back(text); });
    log.Write("Navigate error, attempted url:\r\n\thttp://a.example/", LogCount::Always, LogBox::Show);
    log.Close(DeleteWhenEmpty::Yes, DeleteInAnyCase::No);
    EXPECT_FALSE(log.FileCreated());
    EXPECT_TRUE(IsEmptyFolder(dir.Path()));
    EXPECT_EQ(boxes.size(), 1u);
}

// --- Closing ---

TEST_F(LogFileTest, CloseDeletesTheFileOrAppendsTheClosingEntry)
{
    struct Case {
        const char* name;
        LogCount count;           // of the one entry written, "Page shown"
        DeleteWhenEmpty whenEmpty;
        DeleteInAnyCase inAnyCase;
        bool fileRemains;
    };
    // The text has no keyword, so the mark alone decides whether anything was counted.
    // DeleteInAnyCase::Yes overrides both the count and DeleteWhenEmpty::No.
    const Case cases[] = {
        {"nothing counted, delete when empty", LogCount::ByKeyword, DeleteWhenEmpty::Yes, DeleteInAnyCase::No, false},
        {"nothing counted, keep", LogCount::ByKeyword, DeleteWhenEmpty::No, DeleteInAnyCase::No, true},
        {"counted, delete when empty", LogCount::Always, DeleteWhenEmpty::Yes, DeleteInAnyCase::No, true},
        {"counted, delete in any case", LogCount::Always, DeleteWhenEmpty::Yes, DeleteInAnyCase::Yes, false},
        {"nothing counted, delete in any case", LogCount::ByKeyword, DeleteWhenEmpty::No, DeleteInAnyCase::Yes, false},
    };
    for (const Case& c : cases) {
        // Each case has its own folder, so a file kept by one case cannot affect the next.
        TempDir folder;
        now = kOpened;
        CLogFile log(folder.Path(), "WFD", kDebugModeLevel, [this] { return now; });
        log.Write("Page shown", c.count, LogBox::None);
        now = kClosed;
        log.Close(c.whenEmpty, c.inAnyCase);
        // A wrong result stops the test here, before the contents of an absent file are read.
        ASSERT_EQ(std::filesystem::exists(log.FilePath()), c.fileRemains) << c.name;
        if (c.fileRemains) {
            EXPECT_EQ(ReadBytes(log.FilePath()), kFirstLines + "Page shown\r\n" + kClosingEntry) << c.name;
        }
    }
}

TEST_F(LogFileTest, RunOpenedInTheSameSecondReplacesTheEarlierFile)
{
    CLogFile first = Open();
    first.Write("Startup complete", LogCount::Always, LogBox::None);
    // The clock has not moved, so both logs get the same name. The second starts the file afresh,
    // and the first log's entry is gone.
    CLogFile second = Open();
    EXPECT_EQ(second.FilePath(), first.FilePath());
    EXPECT_EQ(ReadBytes(second.FilePath()), kFirstLines);
}

// --- UTC, whatever the local time zone ---

class UtcTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into `saved` because the setenv call below may invalidate the
        // pointer getenv returned.
        const char* tz = std::getenv("TZ");
        if (tz)
            saved = tz;
        // Kept apart from the text so that TearDown can tell an unset TZ from an empty one, and
        // unset it again.
        hadTz = tz != nullptr;
        // Fourteen hours ahead of UTC: every local time falls on another day than UTC.
        ::setenv("TZ", "XYZ-14", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (hadTz)
            ::setenv("TZ", saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    std::string saved;
    bool hadTz = false;
};

TEST_F(UtcTimeTest, CurrentTimeIsTheSystemClockInUtc)
{
    // Reading the clock before and after brackets the tested call, so the check holds even if a
    // second passes in between.
    const std::time_t before = std::time(nullptr);
    const UtcTime now = GetCurrentUtcTime();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now.time_since_epoch().count(), before);
    EXPECT_LE(now.time_since_epoch().count(), after);

    // The stamp is the one gmtime gives, not localtime.
    std::tm parts{};
    const std::time_t seconds = now.time_since_epoch().count();
    ::gmtime_r(&seconds, &parts);
    // The stamp takes 15 characters and a terminating null, well within the buffer.
    char expected[32];
    std::strftime(expected, sizeof expected, "%Y%m%d_%H%M%S", &parts);
    EXPECT_EQ(FormatUtcTimeStamp(now), expected);
}

TEST_F(UtcTimeTest, LogOpenedOnTheSystemClockIsNamedInUtc)
{
    TempDir folder;
    auto stampOf = [](std::time_t seconds) { return FormatUtcTimeStamp(UtcTime{std::chrono::seconds{seconds}}); };
    const std::string before = stampOf(std::time(nullptr));
    // No clock is passed, so the log uses its default one.
    CLogFile log(folder.Path(), "WFD", kDebugModeLevel);
    const std::string after = stampOf(std::time(nullptr));
    const std::string name = std::filesystem::path(log.FilePath()).filename().string();
    // The second may change while the log opens, so the stamp from either side of the call is
    // accepted.
    EXPECT_TRUE(name == "WFD_" + before + ".log" || name == "WFD_" + after + ".log") << name;
}

TEST_F(UtcTimeTest, LogTimesAreFormattedInUtcWithEnglishNames)
{
    struct Case {
        UtcTime time;
        const char* stamp;
        const char* longTime;
    };
    // The cases cover the last second of a year, a leap day at midnight, and single-digit parts: 4
    // January 2026, 9:08:07 must give 20260104_090807 and "January 04, 2026  09:08:07".
    const Case cases[] = {
        {kOpened, "20090302_140509", "Monday, March 02, 2009  14:05:09 (UTC)"},
        {At(1999y / December / 31, 23h, 59min, 59s), "19991231_235959", "Friday, December 31, 1999  23:59:59 (UTC)"},
        {At(2024y / February / 29, 0h, 0min, 0s), "20240229_000000", "Thursday, February 29, 2024  00:00:00 (UTC)"},
        {At(2026y / January / 4, 9h, 8min, 7s), "20260104_090807", "Sunday, January 04, 2026  09:08:07 (UTC)"},
        {At(2025y / September / 20, 12h, 0min, 1s), "20250920_120001", "Saturday, September 20, 2025  12:00:01 (UTC)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatUtcTimeStamp(c.time), c.stamp);
        EXPECT_EQ(FormatUtcLongTime(c.time), c.longTime);
    }
}

}  // namespace
}  // namespace wayfend
