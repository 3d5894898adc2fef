// The navigation guard of the browser view against a fake host: each rule as a table of URL,
// state and settings against the decision and every side effect asked of the host; nested
// navigations; the other events and the mouse rules.
#include "tests/core/guard/FakeGuardHost.h"
#include "core/guard/GuardText.h"
#include "core/guard/NavigationGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace wayfend {
namespace {

using test::FakeGuardHost;

using test::kAllowedPage;
using test::kOtherPage;
using test::Listed;
using test::Mode;

enum class List { Listed, Empty };

// One navigation: the state and settings it meets, and what the guard must do.
struct Case {
    const char* url;
    Mode mode = Mode::User;
    int allowMailTo = 0;
    int allowPrint = 1;
    std::int32_t navCount = 0;
    const char* location = kAllowedPage;
    List list = List::Listed;

    bool cancelled = false;
    const char* rule = "allowed";
    const char* navigated = nullptr;  // the same control sent to this URL
    const char* address = nullptr;    // the address box shows this URL
    int rejectSounds = 0;             // direct requests of the reject sound
    int soundAdmissions = 0;          // admission calls with the sound flag set
    int heard = 0;                    // reject sounds, direct and by refusing admission calls
    const char* log = nullptr;
    bool back = false;
};

class NavigationGuardTest : public ::testing::Test {
protected:
    static void Prepare(const Case& c, FakeGuardHost& host)
    {
        host.context.adminMode = c.mode == Mode::Admin;
        host.context.allowMailTo = c.allowMailTo != 0;
        host.context.allowPrint = c.allowPrint != 0;
        if (c.list == List::Listed)
            host.allowedHosts = {"example.com", "google.com"};
        host.location = c.location;
    }

    static void RunCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.url);
            FakeGuardHost host;
            Prepare(c, host);
            CNavigationGuard guard(host);
            guard.SetNavCount(c.navCount);

            NavigationDecision decision = guard.OnBeforeNavigate2(c.url);

            EXPECT_EQ(decision.cancelled, c.cancelled);
            EXPECT_EQ(RuleWord(decision.rule), c.rule);
            EXPECT_EQ(host.navigations, Listed(c.navigated));
            EXPECT_EQ(host.addresses, Listed(c.address));
            EXPECT_EQ(decision.rejectSounds, c.rejectSounds);
            EXPECT_EQ(decision.admissionsWithSound, c.soundAdmissions);
            EXPECT_EQ(decision.SoundRequests(), c.heard);
            ASSERT_EQ(host.logs.size(), c.log ? 1u : 0u);
            if (c.log) {
                EXPECT_EQ(host.logs[0].text, c.log);
                EXPECT_EQ(host.logs[0].count, LogCount::Always);
                EXPECT_EQ(host.logs[0].box, LogBox::None);
            }
            EXPECT_EQ(decision.goBack, c.back);
            // The blank page and the page's own frames load uncounted.
            const std::string rule = c.rule;
            bool uncounted = rule == "about-blank" || (rule == "own-frame" && !c.cancelled);
            EXPECT_EQ(guard.NavCount(), uncounted ? c.navCount : c.navCount + 1);

            // The record tells what the host was asked.
            EXPECT_EQ(decision.navigated.has_value(), c.navigated != nullptr);
            EXPECT_EQ(decision.address.has_value(), c.address != nullptr);
            EXPECT_EQ(decision.logText.has_value(), c.log != nullptr);
        }
    }
};

// --- The blank page and the engine's own cancel page ---

TEST_F(NavigationGuardTest, BlankPageAndCancelPage)
{
    RunCases({
        // Allowed whatever its case, and not counted as a navigation.
        {.url = "ABOUT:BLANK", .navCount = 3, .rule = "about-blank"},
        {.url = "about:blank", .location = kOtherPage, .rule = "about-blank"},
        // Cancelled silently, in administrator mode too.
        {.url = "res://ieframe.dll/navcancl.htm#http://example.com/", .cancelled = true, .rule = "navcancl"},
        {.url = "res://ieframe.dll/navcancl.htm", .mode = Mode::Admin, .cancelled = true, .rule = "navcancl"},
    });
}

// --- Frames the page writes itself are part of the page on screen ---

TEST_F(NavigationGuardTest, FramesThePageWritesItself)
{
    RunCases({
        // On a listed page they load with it, without the sound and uncounted.
        {.url = "about:srcdoc", .rule = "own-frame"},
        {.url = "about:blank#x", .navCount = 2, .rule = "own-frame"},
        {.url = "about:blank?x=1", .rule = "own-frame"},
        {.url = "About:srcdoc#top", .rule = "own-frame"},
        {.url = "about:srcdoc", .mode = Mode::Admin, .location = kOtherPage, .rule = "own-frame"},
        // On a page off the list they are refused with it, and the view leaves the page.
        {.url = "about:srcdoc", .location = kOtherPage, .cancelled = true, .rule = "own-frame", .rejectSounds = 1,
            .heard = 1, .back = true},
        {.url = "about:blank#x", .location = "", .cancelled = true, .rule = "own-frame"},
        // Other about: pages are no frames of the page: admission gives them no key.
        {.url = "about:srcdocs", .cancelled = true, .rule = "not-listed", .soundAdmissions = 1, .heard = 1},
        {.url = "about:blankx", .cancelled = true, .rule = "not-listed", .soundAdmissions = 1, .heard = 1},
        {.url = "about:config", .cancelled = true, .rule = "not-listed", .soundAdmissions = 1, .heard = 1},
    });
}

// --- Program and archive downloads: the sound is requested twice, whatever the counter ---

TEST_F(NavigationGuardTest, DownloadsInTheLastSuffix)
{
    RunCases({
        {.url = "http://example.com/setup.exe", .cancelled = true, .rule = "download", .rejectSounds = 2, .heard = 2},
        {.url = "http://example.com/get.php?f=a.zip", .cancelled = true, .rule = "download", .rejectSounds = 2, .heard = 2},
        {.url = "HTTP://EXAMPLE.COM/SETUP.EXE", .cancelled = true, .rule = "download", .rejectSounds = 2, .heard = 2},
        {.url = "http://example.com/setup.exe", .navCount = 3, .cancelled = true, .rule = "download", .rejectSounds = 2, .heard = 2},
        // The suffix .com/ and the suffix .htm hold neither word.
        {.url = "http://example.com/", .address = "http://example.com/", .soundAdmissions = 1},
        {.url = "http://zip.example.com/a.htm", .address = "http://zip.example.com/a.htm", .soundAdmissions = 1},
        // The administrator downloads anything from anywhere.
        {.url = "http://other.org/setup.exe", .mode = Mode::Admin, .address = "http://other.org/setup.exe"},
    });
}

// --- E-mail links ---

TEST_F(NavigationGuardTest, MailLinks)
{
    RunCases({
        {.url = "mailto:pupil@example.com", .cancelled = true, .rule = "mailto", .rejectSounds = 1, .heard = 1},
        {.url = "mailto:pupil@example.com", .navCount = 2, .cancelled = true, .rule = "mailto", .rejectSounds = 1, .heard = 1},
        // Allowed e-mail links still meet the admission test, which gives an address no host.
        {.url = "mailto:pupil@example.com", .allowMailTo = 1, .cancelled = true, .rule = "not-listed", .soundAdmissions = 1, .heard = 1},
        {.url = "mailto:pupil@example.com", .allowMailTo = 1, .navCount = 2, .cancelled = true, .rule = "not-listed"},
        {.url = "mailto:pupil@example.com", .mode = Mode::Admin, .address = "mailto:pupil@example.com"},
    });
}

// --- Script links that mail, message, bookmark or print the page ---

TEST_F(NavigationGuardTest, ScriptLinksThatMailBookmarkOrPrint)
{
    RunCases({
        {.url = "javascript:emthis()", .cancelled = true, .rule = "script-mail", .rejectSounds = 1, .heard = 1},
        {.url = "javascript:imthis('http://example.com/')", .cancelled = true, .rule = "script-mail", .rejectSounds = 1, .heard = 1},
        {.url = "javascript:addbookmark('http://example.com/')", .cancelled = true, .rule = "script-bookmark", .rejectSounds = 1, .heard = 1},
        {.url = "javascript:window.print()", .allowPrint = 0, .cancelled = true, .rule = "script-print", .rejectSounds = 1, .heard = 1},
        // When printing is allowed a print script is a script link like any other.
        {.url = "javascript:window.print()", .rule = "script-page", .address = "javascript:window.print()", .soundAdmissions = 1},
        // These hold in administrator mode too.
        {.url = "javascript:emthis()", .mode = Mode::Admin, .cancelled = true, .rule = "script-mail", .rejectSounds = 1, .heard = 1},
    });
}

// --- Script links with a web address: the address replaces the script ---

TEST_F(NavigationGuardTest, ScriptLinksWithAWebAddress)
{
    RunCases({
        {.url = "javascript:window.open('http://example.com/p.htm')", .cancelled = true, .rule = "script-target",
            .navigated = "http://example.com/p.htm", .soundAdmissions = 1},
        // The target is cut at its first apostrophe and keeps the letter case it was written in.
        {.url = "javascript:openwin('http://example.com/a.htm','w','x')", .cancelled = true, .rule = "script-target",
            .navigated = "http://example.com/a.htm", .soundAdmissions = 1},
        {.url = "JavaScript:OpenWin('HTTP://Example.com/A.htm')", .cancelled = true, .rule = "script-target",
            .navigated = "HTTP://Example.com/A.htm", .soundAdmissions = 1},
        // A target that is not admitted is not followed; the sound only on a first navigation.
        {.url = "javascript:openwin('http://other.org/a.htm')", .cancelled = true, .rule = "script-target",
            .soundAdmissions = 1, .heard = 1},
        {.url = "javascript:openwin('http://other.org/a.htm')", .navCount = 4, .cancelled = true, .rule = "script-target"},
        // The administrator follows any target, but not a script that opens a window or writes a
        // page.
        {.url = "javascript:x('http://other.org/a.htm')", .mode = Mode::Admin, .cancelled = true, .rule = "script-target",
            .navigated = "http://other.org/a.htm"},
        {.url = "javascript:window.open('http://example.com/p.htm')", .mode = Mode::Admin, .cancelled = true,
            .rule = "script-target"},
        {.url = "javascript:document.write('<html><a href=http://other.org/>x</a>')", .mode = Mode::Admin,
            .cancelled = true, .rule = "script-target"},
    });
}

// --- Script links without a web address: they run only on a page that is admitted ---

TEST_F(NavigationGuardTest, ScriptLinksWithoutAWebAddress)
{
    RunCases({
        {.url = "javascript:void(0)", .rule = "script-page", .address = "javascript:void(0)", .soundAdmissions = 1},
        // On a page that is not admitted: a popup attempt, and the control leaves the page.
        {.url = "javascript:void(0)", .location = kOtherPage, .cancelled = true, .rule = "popup", .rejectSounds = 1,
            .soundAdmissions = 1, .heard = 2,
            .log = "Popup blocked on page:\r\n\thttp://other.org/page.htm\r\nAttempted url:\r\n\tjavascript:void(0)",
            .back = true},
        {.url = "javascript:void(0)", .navCount = 2, .location = kOtherPage, .cancelled = true, .rule = "popup",
            .rejectSounds = 1, .heard = 1,
            .log = "Popup blocked on page:\r\n\thttp://other.org/page.htm\r\nAttempted url:\r\n\tjavascript:void(0)",
            .back = true},
        // A location that cannot be read is empty and never admitted.
        {.url = "javascript:void(0)", .location = "", .cancelled = true, .rule = "popup",
            .log = "Popup blocked on page:\r\n\t\r\nAttempted url:\r\n\tjavascript:void(0)"},
        // An address without an apostrophe after it is no web address of the link.
        {.url = "javascript:go(\"http://example.com/\")", .cancelled = true, .rule = "popup",
            .log = "Popup blocked on page:\r\n\thttp://example.com/index.htm\r\nAttempted url:\r\n\tjavascript:go(\"http://example.com/\")"},
        // The search-engine word holds for script links too.
        {.url = "javascript:google()", .cancelled = true, .rule = "search-engine", .rejectSounds = 1, .soundAdmissions = 1,
            .heard = 1},
        // In administrator mode every page is admitted, so the script runs.
        {.url = "javascript:void(0)", .mode = Mode::Admin, .location = kOtherPage, .rule = "script-page",
            .address = "javascript:void(0)", .soundAdmissions = 1},
    });
}

// --- A script link is a URL the engine runs as a script: its scheme says so, nothing else ---

TEST_F(NavigationGuardTest, OnlyTheJavascriptSchemeMakesAScriptLink)
{
    const char* popupOnListedPage = "Popup blocked on page:\r\n\thttp://example.com/index.htm\r\nAttempted url:\r\n\t";
    auto popup = [&](const char* url) { return std::string(popupOnListedPage) + url; };
    const std::string queryLog = popup("http://other.org/?javascript:");
    const std::string fragmentLog = popup("https://other.org/#javascript:");
    const std::string pathLog = popup("http://other.org/javascript:/x");
    const std::string schemeLog = popup("xjavascript:void(0)");
    RunCases({
        // The text elsewhere does not lift a URL off the list past admission on a listed page.
        {.url = "http://other.org/?javascript:", .cancelled = true, .rule = "popup", .log = queryLog.c_str()},
        {.url = "https://other.org/#javascript:", .cancelled = true, .rule = "popup", .log = fragmentLog.c_str()},
        {.url = "http://other.org/javascript:/x", .cancelled = true, .rule = "popup", .log = pathLog.c_str()},
        {.url = "xjavascript:void(0)", .cancelled = true, .rule = "popup", .log = schemeLog.c_str()},
        // What the engine runs as a script: blanks and control characters before it, tabs and
        // line breaks in it, any letter case.
        {.url = " \x01JavaScript:void(0)", .rule = "script-page", .address = " \x01JavaScript:void(0)",
            .soundAdmissions = 1},
        {.url = "java\tscr\nipt:void(0)", .rule = "script-page", .address = "java\tscr\nipt:void(0)", .soundAdmissions = 1},
        {.url = "\tJAVASCRIPT:openwin('http://example.com/a.htm')", .cancelled = true, .rule = "script-target",
            .navigated = "http://example.com/a.htm", .soundAdmissions = 1},
    });
}

// --- Admission and the navigations the guard starts get the URL as it came ---

TEST_F(NavigationGuardTest, AdmissionGetsTheUrlInItsOwnLetterCase)
{
    struct LetterCase {
        const char* url;
        const char* admissionAsked;  // first
        const char* navigated;
    };
    const LetterCase cases[] = {
        // A program folder under /home/Pupil is not the folder /home/pupil.
        {"file:///home/Pupil/Kiosk/Start.htm", "file:///home/Pupil/Kiosk/Start.htm", nullptr},
        {"javascript:openwin('http://Example.com/Kiosk/A.htm')", "http://Example.com/Kiosk/A.htm",
            "http://Example.com/Kiosk/A.htm"},
    };
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(c.url);
        FakeGuardHost host;
        host.allowedHosts = {"example.com"};
        host.location = kAllowedPage;
        CNavigationGuard guard(host);
        guard.OnBeforeNavigate2(c.url);
        ASSERT_FALSE(host.asked.empty());
        EXPECT_EQ(host.asked.front(), c.admissionAsked);
        EXPECT_EQ(host.navigations, Listed(c.navigated));
    }
}

// --- Any other URL that mentions "java" is a popup attempt, in administrator mode too ---

TEST_F(NavigationGuardTest, PopupWord)
{
    RunCases({
        {.url = "http://example.com/java/intro.htm", .cancelled = true, .rule = "popup",
            .log = "Popup blocked on page:\r\n\thttp://example.com/index.htm\r\nAttempted url:\r\n\thttp://example.com/java/intro.htm"},
        // The log names the URL as it came.
        {.url = "http://example.com/JavaTutorial.htm", .cancelled = true, .rule = "popup",
            .log = "Popup blocked on page:\r\n\thttp://example.com/index.htm\r\nAttempted url:\r\n\thttp://example.com/JavaTutorial.htm"},
        {.url = "http://example.com/java/intro.htm", .mode = Mode::Admin, .cancelled = true, .rule = "popup",
            .log = "Popup blocked on page:\r\n\thttp://example.com/index.htm\r\nAttempted url:\r\n\thttp://example.com/java/intro.htm"},
    });
}

// --- The word rules refuse "java" and "google" even when listed, until the administrator turns
// them off: then such URLs are judged by the list like any other, and script links still meet
// the script rules ---

TEST_F(NavigationGuardTest, WordRulesAndThePreferenceThatTurnsThemOff)
{
    struct WordCase {
        const char* url;
        Mode mode;
        WordRules words;
        const char* location;
        bool cancelled;
        const char* rule;
        bool byWordRule;
    };
    constexpr const char* kJavaCom = "https://www.java.com/";
    constexpr const char* kJavaArticle = "https://en.wikipedia.org/wiki/Java_(programming_language)";
    constexpr const char* kClassroom = "https://classroom.google.com/";
    constexpr const char* kDrive = "https://drive.google.com/drive/folders/1AbC";
    constexpr const char* kOffList = "http://other.org/";
    constexpr const char* kOffListJava = "http://other.org/java/";
    constexpr const char* kScriptLink = "javascript:void(0)";
    const Mode user = Mode::User;
    const Mode admin = Mode::Admin;
    const WordRules on = WordRules::On;
    const WordRules off = WordRules::Off;
    const WordCase cases[] = {
        {kJavaCom, user, on, kAllowedPage, true, "popup", true},
        {kJavaArticle, user, on, kAllowedPage, true, "popup", true},
        {kClassroom, user, on, kAllowedPage, true, "search-engine", true},
        {kDrive, user, on, kAllowedPage, true, "search-engine", true},
        {kOffList, user, on, kAllowedPage, true, "not-listed", false},
        {kOffListJava, user, on, kAllowedPage, true, "popup", true},
        {kJavaCom, user, off, kAllowedPage, false, "allowed", false},
        {kJavaArticle, user, off, kAllowedPage, false, "allowed", false},
        {kClassroom, user, off, kAllowedPage, false, "allowed", false},
        {kDrive, user, off, kAllowedPage, false, "allowed", false},
        {kOffList, user, off, kAllowedPage, true, "not-listed", false},
        {kOffListJava, user, off, kAllowedPage, true, "not-listed", false},
        // The administrator meets the popup rule too, and no search-engine rule.
        {kJavaCom, admin, on, kAllowedPage, true, "popup", true},
        {kDrive, admin, on, kAllowedPage, false, "allowed", false},
        {kJavaCom, admin, off, kAllowedPage, false, "allowed", false},
        {kOffList, admin, off, kAllowedPage, false, "allowed", false},
        // A script link on a page off the list is a popup attempt whatever the word rules say;
        // on a listed page it runs.
        {kScriptLink, user, on, kOtherPage, true, "popup", false},
        {kScriptLink, user, off, kOtherPage, true, "popup", false},
        {kScriptLink, user, off, kAllowedPage, false, "script-page", false},
        // Nor do the word rules decide a script link's web address: admission does.
        {"javascript:go('http://classroom.google.com/')", user, off, kAllowedPage, true, "script-target", false},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.words == on ? " words on" : " words off") +
            (c.mode == admin ? " admin" : ""));
        FakeGuardHost host;
        host.context.adminMode = c.mode == admin;
        host.context.wordRules = c.words;
        host.allowedHosts = {"example.com", "java.com", "wikipedia.org", "google.com"};
        host.location = c.location;
        CNavigationGuard guard(host);

        NavigationDecision decision = guard.OnBeforeNavigate2(c.url);

        EXPECT_EQ(decision.cancelled, c.cancelled);
        EXPECT_EQ(RuleWord(decision.rule), c.rule);
        EXPECT_EQ(decision.byWordRule, c.byWordRule);
    }
    // The script link's web address is followed once admitted.
    FakeGuardHost host;
    host.context.wordRules = off;
    host.allowedHosts = {"example.com", "google.com"};
    host.location = kAllowedPage;
    CNavigationGuard guard(host);
    guard.OnBeforeNavigate2("javascript:go('http://classroom.google.com/')");
    EXPECT_EQ(host.navigations, Listed("http://classroom.google.com/"));
}

// --- Admission, and the search engine refused even when listed ---

TEST_F(NavigationGuardTest, AdmissionAndSearchEngine)
{
    RunCases({
        // The sound only for the first navigation since the user's last click.
        {.url = "http://example.com/page.htm", .location = "", .list = List::Empty, .cancelled = true, .rule = "not-listed",
            .soundAdmissions = 1, .heard = 1},
        {.url = "http://example.com/page.htm", .navCount = 1, .location = "", .list = List::Empty, .cancelled = true,
            .rule = "not-listed"},
        {.url = "http://other.org/", .cancelled = true, .rule = "not-listed", .soundAdmissions = 1, .heard = 1},
        // The address box shows the URL as it came.
        {.url = "HTTP://Example.COM/Page.htm", .address = "HTTP://Example.COM/Page.htm", .soundAdmissions = 1},
        {.url = "http://example.com/index.htm", .navCount = 5, .address = "http://example.com/index.htm"},
        {.url = "http://www.google.com/search?q=x", .cancelled = true, .rule = "search-engine", .rejectSounds = 1,
            .soundAdmissions = 1, .heard = 1},
        {.url = "http://example.com/?q=google", .cancelled = true, .rule = "search-engine", .rejectSounds = 1,
            .soundAdmissions = 1, .heard = 1},
        {.url = "http://www.google.com/search?q=x", .mode = Mode::Admin, .address = "http://www.google.com/search?q=x"},
        {.url = "http://other.org/", .mode = Mode::Admin, .address = "http://other.org/"},
    });
}

// --- Any cancellation on a page that is not admitted leaves that page ---

TEST_F(NavigationGuardTest, LeavingAPageThatIsNotAdmitted)
{
    RunCases({
        {.url = "http://other.org/next.htm", .location = kOtherPage, .cancelled = true, .rule = "not-listed",
            .rejectSounds = 1, .soundAdmissions = 1, .heard = 2, .back = true},
        {.url = "res://ieframe.dll/navcancl.htm", .location = kOtherPage, .cancelled = true, .rule = "navcancl",
            .rejectSounds = 1, .heard = 1, .back = true},
        // An allowed navigation leaves by itself.
        {.url = "http://example.com/", .location = kOtherPage, .address = "http://example.com/", .soundAdmissions = 1},
    });
}

// --- The first rule that applies decides ---

TEST_F(NavigationGuardTest, RuleOrder)
{
    RunCases({
        {.url = "http://example.com/navcancl.exe", .cancelled = true, .rule = "navcancl"},
        {.url = "mailto:someone@example.exe", .cancelled = true, .rule = "download", .rejectSounds = 2, .heard = 2},
        {.url = "http://example.com/javadoc/setup.exe", .cancelled = true, .rule = "download", .rejectSounds = 2, .heard = 2},
        {.url = "javascript:mailto('http://example.com/')", .cancelled = true, .rule = "mailto", .rejectSounds = 1, .heard = 1},
    });
}

// --- The download test on its own: the words, the case, administrator mode ---

TEST_F(NavigationGuardTest, IsBlockedDownloadCountsTheWordsOfTheLastSuffix)
{
    struct DownloadCase {
        const char* url;
        Mode mode;
        int expected;
    };
    const DownloadCase cases[] = {
        {"http://example.com/setup.exe", Mode::User, 1},
        {"http://example.com/setup.exe?x=1", Mode::User, 1},
        {"http://example.com/a.exezip", Mode::User, 2},
        {"http://example.com/tool.exe.htm", Mode::User, 0},
        // Matched with case: the catcher passes URLs as received.
        {"http://example.com/SETUP.EXE", Mode::User, 0},
        {".exe", Mode::User, 0},
        {"exe", Mode::User, 0},
        {"http://example.com/setup.exe", Mode::Admin, 0},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.url);
        FakeGuardHost host;
        host.context.adminMode = c.mode == Mode::Admin;
        CNavigationGuard guard(host);
        GuardEffects effects;
        EXPECT_EQ(guard.IsBlockedDownload(c.url, effects), c.expected);
        EXPECT_EQ(effects.rejectSounds, c.expected != 0 ? 1 : 0);
    }
}

// --- One admission question: the refusals the user meets, and the ones the sound announces ---

TEST_F(NavigationGuardTest, AskAdmissionNotesTheRefusalsTheUserMeets)
{
    struct AskCase {
        const char* url;
        RefusalSound soundFlag;
        int allowed;
        int withSound;
        int sounded;
        const char* refused;  // the refusal noted for the user, or none
    };
    const AskCase cases[] = {
        {"http://other.org/", RefusalSound::Announced, 0, 1, 1, "http://other.org/"},
        {"http://other.org/", RefusalSound::Silent, 0, 0, 0, nullptr},
        {"http://www.example.com/", RefusalSound::Announced, 1, 1, 0, nullptr},
        // No page on screen: a refusal the user meets, but no site for the sound to announce.
        {"", RefusalSound::Announced, 0, 0, 0, ""},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.url);
        FakeGuardHost host;
        host.allowedHosts = {"example.com"};
        GuardEffects effects;
        EXPECT_EQ(AskAdmission(host, host.context, c.url, c.soundFlag, effects), c.allowed);
        EXPECT_EQ(effects.admissionsWithSound, c.withSound);
        EXPECT_EQ(effects.soundedRefusals, c.sounded);
        EXPECT_EQ(effects.SoundRequests(), c.sounded);
        EXPECT_EQ(effects.refusedUrl, c.refused ? std::optional<std::string>(c.refused) : std::nullopt);
        EXPECT_FALSE(effects.goBack);
    }
}

// --- The refusals the view tells the user of, each of its kind ---

TEST_F(NavigationGuardTest, RefusalsTheUserIsToldOf)
{
    struct NoticeCase {
        const char* url;
        std::int32_t navCount;
        std::optional<RefusalKind> told;
        const char* toldUrl;
        bool statusBar;  // the status bar names the refusal too
        int allowPrint = 1;
        FileUrls fileUrls = FileUrls::Allowed;
    };
    using K = RefusalKind;
    const NoticeCase cases[] = {
        // Off the list: told on the user's own navigation, as the sound announces it.
        {"http://other.org/", 0, K::NotListed, "http://other.org/", true},
        {"http://other.org/", 1, std::nullopt, nullptr, false},
        // A script link's web address off the list is the refusal.
        {"javascript:go('http://other.org/a.htm')", 0, K::NotListed, "http://other.org/a.htm", true},
        // The rules whose refusals request the sound are told whenever they refuse.
        {"http://example.com/setup.exe", 3, K::Download, "http://example.com/setup.exe", false},
        {"mailto:pupil@example.com", 2, K::MailTo, "mailto:pupil@example.com", false},
        {"javascript:emthis()", 2, K::MailPage, "javascript:emthis()", false},
        {"javascript:bookmark()", 2, K::Bookmark, "javascript:bookmark()", false},
        {"javascript:print()", 2, K::Printing, "javascript:print()", false, 0},
        {"http://www.google.com/", 2, K::SearchEngine, "http://www.google.com/", false},
        // A popup only on the user's own navigation: a page's frames try them unasked.
        {"http://example.com/java/", 0, K::Popup, "http://example.com/java/", false},
        {"http://example.com/java/", 1, std::nullopt, nullptr, false},
        // A local file while local files are switched off, and one off the list.
        {"file:///home/pupil/a.htm", 0, K::LocalFiles, "file:///home/pupil/a.htm", true, 1, FileUrls::Refused},
        {"file:///home/pupil/a.htm", 0, K::NotListed, "file:///home/pupil/a.htm", true},
        // A PDF viewer's save button hands the engine a file the page made: a download, which the
        // status bar does not take for a website off the list.
        {"blob:webkit-pdfjs-viewer://pdfjs/66307e3e-4b6c-4083", 0, K::Download,
            "blob:webkit-pdfjs-viewer://pdfjs/66307e3e-4b6c-4083", false},
        {"data:application/pdf;base64,JVBERi0=", 0, K::Download, "data:application/pdf;base64,JVBERi0=", false},
        {"http://example.com/", 0, std::nullopt, nullptr, false},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.url);
        FakeGuardHost host;
        host.context.allowPrint = c.allowPrint != 0;
        host.context.fileUrls = c.fileUrls;
        host.allowedHosts = {"example.com", "google.com"};
        host.location = kAllowedPage;
        CNavigationGuard guard(host);
        guard.SetNavCount(c.navCount);

        NavigationDecision decision = guard.OnBeforeNavigate2(c.url);

        ASSERT_EQ(decision.notice.has_value(), c.told.has_value());
        if (c.told) {
            EXPECT_EQ(decision.notice->kind, *c.told);
            EXPECT_EQ(decision.notice->url, c.toldUrl);
        }
        EXPECT_EQ(decision.refusedUrl.has_value(), c.statusBar);
    }

    // Files are never saved, and that is told, silently; so are a page's print and file
    // chooser requests.
    const GuardEffects download = RefusedDownload();
    ASSERT_TRUE(download.notice.has_value());
    EXPECT_EQ(download.notice->kind, K::Download);
    EXPECT_EQ(download.SoundRequests(), 0);
    FakeGuardHost host;
    host.context.allowPrint = false;
    host.location = kAllowedPage;
    host.allowedHosts = {"example.com"};
    CNavigationGuard guard(host);
    EXPECT_EQ(guard.OnPageRequest(PageRequest::Print).notice, K::Printing);
    EXPECT_EQ(guard.OnPageRequest(PageRequest::FileChooser).notice, K::FileChooser);
    EXPECT_EQ(guard.OnPageRequest(PageRequest::ContextMenu).notice, std::nullopt);
}

// --- Nested navigations: the control judges the script target before Navigate returns ---

TEST_F(NavigationGuardTest, NestedNavigationIsJudgedWithTheCounterTheOuterCallFound)
{
    FakeGuardHost host;
    host.allowedHosts = {"example.com"};
    host.location = kAllowedPage;
    CNavigationGuard guard(host);
    std::vector<NavigationDecision> inner;
    std::vector<std::int32_t> countSeenInside;
    host.onNavigate = [&](const std::string& url) {
        countSeenInside.push_back(guard.NavCount());
        inner.push_back(guard.OnBeforeNavigate2(url));
        EXPECT_FALSE(inner.back().cancelled);
    };

    NavigationDecision outer = guard.OnBeforeNavigate2("javascript:window.open('http://example.com/p.htm')");

    EXPECT_TRUE(outer.cancelled);
    EXPECT_EQ(outer.rule, GuardRule::ScriptTarget);
    EXPECT_EQ(outer.navigated, "http://example.com/p.htm");
    EXPECT_FALSE(outer.address.has_value());
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(countSeenInside[0], 0);
    EXPECT_FALSE(inner[0].cancelled);
    EXPECT_EQ(inner[0].rule, GuardRule::Allowed);
    EXPECT_EQ(inner[0].address, "http://example.com/p.htm");
    // Both calls asked admission with the sound flag: the outer for the target, the inner for
    // the page, both at counter 0.
    EXPECT_EQ(outer.admissionsWithSound, 1);
    EXPECT_EQ(inner[0].admissionsWithSound, 1);
    EXPECT_EQ(guard.NavCount(), 2);
    EXPECT_FALSE(outer.goBack);
    EXPECT_FALSE(inner[0].goBack);
}

TEST_F(NavigationGuardTest, NestedRefusalLeavesTheOuterCallsValuesAlone)
{
    FakeGuardHost host;
    host.context.adminMode = true;
    host.location = kOtherPage;
    CNavigationGuard guard(host);
    std::optional<NavigationDecision> inner;
    host.onNavigate = [&](const std::string& url) {
        inner = guard.OnBeforeNavigate2(url);
        EXPECT_TRUE(inner->cancelled);
    };

    NavigationDecision outer = guard.OnBeforeNavigate2("javascript:x('http://example.com/java/a.htm')");

    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(inner->rule, GuardRule::Popup);
    EXPECT_TRUE(inner->logText.has_value());
    EXPECT_EQ(outer.rule, GuardRule::ScriptTarget);
    EXPECT_FALSE(outer.logText.has_value());
    EXPECT_EQ(host.logs.size(), 1u);
    EXPECT_EQ(guard.NavCount(), 2);
}

// --- The host's context is asked afresh for every event ---

TEST_F(NavigationGuardTest, SettingsAndModeApplyToTheNextEvent)
{
    FakeGuardHost host;
    host.location = kAllowedPage;
    host.allowedHosts = {"example.com"};
    CNavigationGuard guard(host);
    EXPECT_EQ(guard.OnBeforeNavigate2("mailto:a@example.com").rule, GuardRule::MailTo);
    host.context.adminMode = true;
    NavigationDecision admin = guard.OnBeforeNavigate2("mailto:a@example.com");
    EXPECT_EQ(admin.rule, GuardRule::Allowed);
    EXPECT_FALSE(admin.cancelled);
    host.context.adminMode = false;
    host.context.allowPrint = false;
    EXPECT_EQ(guard.OnBeforeNavigate2("javascript:print()").rule, GuardRule::ScriptPrint);
}

TEST_F(NavigationGuardTest, CounterStopsAtItsLargestValue)
{
    FakeGuardHost host;
    host.allowedHosts = {"example.com"};
    CNavigationGuard guard(host);
    guard.SetNavCount(std::numeric_limits<std::int32_t>::max());
    NavigationDecision decision = guard.OnBeforeNavigate2("http://other.org/");
    EXPECT_EQ(guard.NavCount(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(decision.SoundRequests(), 0);
}

// --- DocumentComplete, NavigateError ---

TEST_F(NavigationGuardTest, DocumentCompleteLeavesAPageThatIsNotAdmitted)
{
    struct CompleteCase {
        const char* location;
        std::int32_t navCount;
        bool back;
        const char* address;
        int heard;
    };
    const CompleteCase cases[] = {
        {kAllowedPage, 0, false, kAllowedPage, 0},
        {kOtherPage, 0, true, nullptr, 1},
        {kOtherPage, 3, true, nullptr, 0},
        {"", 0, false, "", 0},
    };
    for (const CompleteCase& c : cases) {
        SCOPED_TRACE(c.location);
        FakeGuardHost host;
        host.allowedHosts = {"example.com"};
        host.location = c.location;
        CNavigationGuard guard(host);
        guard.SetNavCount(c.navCount);
        GuardEffects effects = guard.OnDocumentComplete();
        EXPECT_EQ(effects.goBack, c.back);
        EXPECT_EQ(host.addresses, Listed(c.address));
        EXPECT_EQ(effects.SoundRequests(), c.heard);
    }
}

TEST_F(NavigationGuardTest, ChangedAdmissionLeavesThePageItNoLongerAdmitsWithoutASound)
{
    struct ListCase {
        const char* location;
        Mode mode;
        bool back;
    };
    const ListCase cases[] = {
        {kAllowedPage, Mode::User, false},
        {kOtherPage, Mode::User, true},
        {kOtherPage, Mode::Admin, false},
        {"about:blank", Mode::User, false},
        {"", Mode::User, false},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.location);
        FakeGuardHost host;
        host.allowedHosts = {"example.com"};
        host.context.adminMode = c.mode == Mode::Admin;
        host.location = c.location;
        CNavigationGuard guard(host);
        // The first navigation since a click would sound a refusal; a new list never does.
        guard.SetNavCount(0);
        const GuardEffects effects = guard.OnAdmissionChanged();
        EXPECT_EQ(effects.goBack, c.back);
        EXPECT_EQ(effects.SoundRequests(), 0);
        EXPECT_FALSE(effects.refusedUrl);
        EXPECT_TRUE(host.addresses.empty());
        EXPECT_EQ(guard.NavCount(), 0);
    }
}

TEST_F(NavigationGuardTest, NavigateErrorIsLoggedWithTheUrlAsReceived)
{
    FakeGuardHost host;
    CNavigationGuard guard(host);
    guard.OnNavigateError("http://Example.com/Missing.htm");
    ASSERT_EQ(host.logs.size(), 1u);
    EXPECT_EQ(host.logs[0].text, "Navigate error, attempted url:\r\n\thttp://Example.com/Missing.htm");
    EXPECT_EQ(host.logs[0].count, LogCount::Always);
    EXPECT_EQ(host.logs[0].box, LogBox::None);
}

// --- The mouse rules ---

TEST_F(NavigationGuardTest, MouseRules)
{
    const GuardRect control{0, 0, 800, 600};
    const ScrollBarMetrics bars{16, 14};
    struct MouseCase {
        const char* name;
        MouseKind kind;
        GuardPoint position;
        Mode mode;
        const char* location;
        InputVerdict verdict;
        std::int32_t countAfter;  // the count starts at 5
        int heard;
        bool back = false;  // the view leaves the page
    };
    const MouseCase cases[] = {
        {"left in the page", MouseKind::LeftPress, {100, 100}, Mode::User, kAllowedPage, InputVerdict::Dispatch, 0, 0},
        {"left at the corner of the page area", MouseKind::LeftPress, {783, 585}, Mode::User, kAllowedPage,
            InputVerdict::Dispatch, 0, 0},
        {"left on the vertical scroll bar", MouseKind::LeftPress, {784, 100}, Mode::User, kAllowedPage,
            InputVerdict::Dispatch, 5, 0},
        {"left on the horizontal scroll bar", MouseKind::LeftPress, {100, 586}, Mode::User, kAllowedPage,
            InputVerdict::Dispatch, 5, 0},
        {"left outside the control", MouseKind::LeftPress, {-1, 100}, Mode::User, kAllowedPage, InputVerdict::Dispatch,
            5, 0},
        {"left on a page not admitted", MouseKind::LeftPress, {100, 100}, Mode::User, kOtherPage, InputVerdict::Swallow,
            0, 1, true},
        {"left with no page on screen", MouseKind::LeftPress, {100, 100}, Mode::User, "", InputVerdict::Swallow, 0, 0},
        {"left on a page not admitted, administrator", MouseKind::LeftPress, {100, 100}, Mode::Admin, kOtherPage,
            InputVerdict::Dispatch, 0, 0},
        {"right", MouseKind::RightPress, {100, 100}, Mode::User, kAllowedPage, InputVerdict::Swallow, 5, 0},
        {"right double click", MouseKind::RightDoubleClick, {100, 100}, Mode::User, kAllowedPage, InputVerdict::Swallow,
            5, 0},
        {"right, administrator", MouseKind::RightPress, {100, 100}, Mode::Admin, kAllowedPage, InputVerdict::Dispatch,
            5, 0},
        {"other input", MouseKind::Other, {100, 100}, Mode::User, kOtherPage, InputVerdict::Dispatch, 5, 0},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGuardHost host;
        host.context.adminMode = c.mode == Mode::Admin;
        host.allowedHosts = {"example.com"};
        host.location = c.location;
        CNavigationGuard guard(host);
        guard.SetScrollBarMetrics(bars);
        guard.SetNavCount(5);
        InputDecision decision = guard.OnMouseInput({c.kind, c.position, control});
        EXPECT_EQ(decision.verdict, c.verdict);
        EXPECT_EQ(guard.NavCount(), c.countAfter);
        EXPECT_EQ(decision.SoundRequests(), c.heard);
        EXPECT_EQ(decision.goBack, c.back);
    }
}

// --- A page's own requests: printing, the context menu, file choosers ---

TEST_F(NavigationGuardTest, PageRequests)
{
    struct RequestCase {
        const char* name;
        PageRequest request;
        Mode mode;
        bool allowPrint;
        bool refused;
        bool sound;
    };
    const RequestCase cases[] = {
        {"print, allowed", PageRequest::Print, Mode::User, true, false, false},
        {"print, not allowed", PageRequest::Print, Mode::User, false, true, true},
        // The preference holds for the administrator too.
        {"print, not allowed, administrator", PageRequest::Print, Mode::Admin, false, true, true},
        {"context menu", PageRequest::ContextMenu, Mode::User, true, true, false},
        {"context menu, administrator", PageRequest::ContextMenu, Mode::Admin, true, false, false},
        {"file chooser", PageRequest::FileChooser, Mode::User, true, true, true},
        {"file chooser, administrator", PageRequest::FileChooser, Mode::Admin, false, false, false},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGuardHost host;
        host.context.adminMode = c.mode == Mode::Admin;
        host.context.allowPrint = c.allowPrint;
        host.location = kOtherPage;
        CNavigationGuard guard(host);
        guard.SetNavCount(2);
        PageRequestDecision decision = guard.OnPageRequest(c.request);
        EXPECT_EQ(decision.refused, c.refused);
        EXPECT_EQ(decision.rejectSound, c.sound);
        // The decision is all: the host is asked nothing, and nothing counts as a navigation.
        EXPECT_EQ(host.admissionCalls, 0);
        EXPECT_EQ(guard.NavCount(), 2);
    }
}

}  // namespace
}  // namespace wayfend
