// The reduced navigation guard of the HTML view against a fake host: its rules as a table of
// URL, state and settings against the decision and every side effect asked of the host, and
// its mouse rules.
#include "tests/core/guard/FakeGuardHost.h"
#include "core/guard/HtmlViewGuard.h"
#include "core/settings/AppSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace wayfend {
namespace {

using test::FakeGuardHost;
using test::kAllowedPage;
using test::kOtherPage;
using test::Listed;
using test::Mode;

struct HtmlCase {
    const char* url;
    Mode mode = Mode::User;
    std::int32_t navCount = 0;
    const char* location = kAllowedPage;
    int debug = 0;

    bool cancelled = false;
    const char* rule = "allowed";
    const char* navigated = nullptr;
    int rejectSounds = 0;
    int heard = 0;
    LogBox logBox = LogBox::None;
    const char* log = nullptr;
    bool counted = true;
};

class HtmlViewGuardTest : public ::testing::Test {};

TEST_F(HtmlViewGuardTest, ReducedRules)
{
    const HtmlCase cases[] = {
        // The blank page and the home page pass untested and uncounted.
        {.url = "About:Blank", .rule = "about-blank", .counted = false},
        {.url = "HTTP://Welcome.Other.org/start.htm", .location = kOtherPage, .rule = "home-page", .counted = false},
        // The path keeps its letter case: another path is another page.
        {.url = "http://welcome.other.org/Start.htm", .cancelled = true, .rule = "not-listed", .heard = 1},
        // Frames the page writes itself are part of the page on screen: the home page passes
        // untested, a listed page is admitted, a page off the list is not.
        {.url = "about:srcdoc", .location = "http://welcome.other.org/start.htm", .rule = "own-frame", .counted = false},
        {.url = "about:blank#x", .rule = "own-frame", .counted = false},
        {.url = "about:srcdoc", .location = kOtherPage, .cancelled = true, .rule = "own-frame"},
        // Only a URL the engine runs as a script is a script link.
        {.url = "http://other.org/?javascript:", .location = "http://welcome.other.org/start.htm", .cancelled = true,
            .rule = "popup",
            .log = "Popup blocked on page:\r\n\thttp://welcome.other.org/start.htm\r\nAttempted url:\r\n\thttp://other.org/?javascript:"},
        {.url = " JavaScript:void(0)", .location = kOtherPage},
        {.url = "http://example.com/setup.exe", .cancelled = true, .rule = "download", .rejectSounds = 1, .heard = 1},
        // The target runs up to the last apostrophe.
        {.url = "javascript:openwin('http://example.com/a.htm','w')", .cancelled = true, .rule = "script-target",
            .navigated = "http://example.com/a.htm','w"},
        {.url = "javascript:openwin('HTTP://Example.com/A.htm')", .cancelled = true, .rule = "script-target",
            .navigated = "HTTP://Example.com/A.htm"},
        {.url = "javascript:openwin('http://other.org/a.htm')", .cancelled = true, .rule = "script-target", .heard = 1},
        {.url = "javascript:openwin('http://other.org/a.htm')", .navCount = 1, .cancelled = true, .rule = "script-target"},
        {.url = "javascript:window.open('http://other.org/a.htm')", .mode = Mode::Admin, .cancelled = true,
            .rule = "script-target", .navigated = "http://other.org/a.htm"},
        // A script link without a web address runs, whatever page is on screen.
        {.url = "javascript:void(0)", .location = kOtherPage},
        // Popups are logged, with a box in debug mode.
        {.url = "javascript:go(\"http://example.com/\")", .cancelled = true, .rule = "popup",
            .log = "Popup blocked on page:\r\n\thttp://example.com/index.htm\r\nAttempted url:\r\n\tjavascript:go(\"http://example.com/\")"},
        {.url = "http://example.com/java/a.htm", .debug = kDebugModeLevel, .cancelled = true, .rule = "popup",
            .logBox = LogBox::Show,
            .log = "Popup blocked on page:\r\n\thttp://example.com/index.htm\r\nAttempted url:\r\n\thttp://example.com/java/a.htm"},
        {.url = "http://other.org/", .mode = Mode::Admin},
        {.url = "http://other.org/", .cancelled = true, .rule = "not-listed", .heard = 1},
        // Never back, even from a page that is not admitted.
        {.url = "http://other.org/", .location = kOtherPage, .cancelled = true, .rule = "not-listed", .heard = 1},
        // No rules for e-mail links or the cancel page: only admission judges them.
        {.url = "mailto:a@example.com", .cancelled = true, .rule = "not-listed", .heard = 1},
        {.url = "res://ieframe.dll/navcancl.htm", .cancelled = true, .rule = "not-listed", .heard = 1},
        // The search engine is refused without raising the counter.
        {.url = "http://www.google.com/", .cancelled = true, .rule = "search-engine", .counted = false},
        {.url = "http://example.com/", .navCount = 7},
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.url);
        FakeGuardHost host;
        host.context.adminMode = c.mode == Mode::Admin;
        host.context.showPopupLog = c.debug > 0;
        host.context.homePage = "http://welcome.other.org/start.htm";
        host.allowedHosts = {"example.com", "google.com"};
        host.location = c.location;
        CHtmlViewGuard guard(host);
        guard.SetNavCount(c.navCount);

        NavigationDecision decision = guard.OnBeforeNavigate2(c.url);

        EXPECT_EQ(decision.cancelled, c.cancelled);
        EXPECT_EQ(RuleWord(decision.rule), c.rule);
        EXPECT_EQ(host.navigations, Listed(c.navigated));
        EXPECT_TRUE(host.addresses.empty());
        EXPECT_FALSE(decision.goBack);
        EXPECT_EQ(decision.rejectSounds, c.rejectSounds);
        EXPECT_EQ(decision.SoundRequests(), c.heard);
        ASSERT_EQ(host.logs.size(), c.log ? 1u : 0u);
        if (c.log) {
            EXPECT_EQ(host.logs[0].text, c.log);
            EXPECT_EQ(host.logs[0].count, LogCount::Always);
            EXPECT_EQ(host.logs[0].box, c.logBox);
        }
        EXPECT_EQ(guard.NavCount(), c.counted ? c.navCount + 1 : c.navCount);
    }
}

// The word rules as in the browser view: off, "java" and "google" are judged by the list.
TEST_F(HtmlViewGuardTest, WordRulesAndThePreferenceThatTurnsThemOff)
{
    struct WordCase {
        const char* url;
        WordRules words;
        bool cancelled;
        const char* rule;
        bool byWordRule;
    };
    const WordCase cases[] = {
        {"https://www.java.com/", WordRules::On, true, "popup", true},
        {"https://www.java.com/", WordRules::Off, false, "allowed", false},
        {"https://classroom.google.com/", WordRules::On, true, "search-engine", true},
        {"https://classroom.google.com/", WordRules::Off, false, "allowed", false},
        {"http://other.org/java/", WordRules::Off, true, "not-listed", false},
        // A script link whose web address has no closing apostrophe stays a popup attempt.
        {"javascript:go(\"http://example.com/\")", WordRules::Off, true, "popup", false},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.url);
        FakeGuardHost host;
        host.context.wordRules = c.words;
        host.allowedHosts = {"example.com", "java.com", "google.com"};
        host.location = kAllowedPage;
        CHtmlViewGuard guard(host);

        NavigationDecision decision = guard.OnBeforeNavigate2(c.url);

        EXPECT_EQ(decision.cancelled, c.cancelled);
        EXPECT_EQ(RuleWord(decision.rule), c.rule);
        EXPECT_EQ(decision.byWordRule, c.byWordRule);
    }
}

// The refusals told, as in the browser view.
TEST_F(HtmlViewGuardTest, RefusalsTheUserIsToldOf)
{
    struct NoticeCase {
        const char* url;
        std::int32_t navCount;
        std::optional<RefusalKind> told;
    };
    const NoticeCase cases[] = {
        {"http://other.org/", 0, RefusalKind::NotListed},
        {"http://other.org/", 1, std::nullopt},
        {"http://example.com/setup.exe", 1, RefusalKind::Download},
        {"http://www.google.com/", 1, RefusalKind::SearchEngine},
        {"http://example.com/java/", 0, RefusalKind::Popup},
        {"http://example.com/java/", 1, std::nullopt},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.url);
        FakeGuardHost host;
        host.allowedHosts = {"example.com", "google.com"};
        host.location = kAllowedPage;
        CHtmlViewGuard guard(host);
        guard.SetNavCount(c.navCount);
        NavigationDecision decision = guard.OnBeforeNavigate2(c.url);
        EXPECT_EQ(decision.notice ? std::optional<RefusalKind>(decision.notice->kind) : std::nullopt, c.told);
    }
    FakeGuardHost host;
    host.context.allowPrint = false;
    CHtmlViewGuard guard(host);
    EXPECT_EQ(guard.OnPageRequest(PageRequest::Print, PageShown::Yes).notice, RefusalKind::Printing);
    // Printing allowed, but a group's empty page has nothing to print: refused, untold.
    host.context.allowPrint = true;
    EXPECT_EQ(guard.OnPageRequest(PageRequest::Print, PageShown::No).notice, std::nullopt);
}

TEST_F(HtmlViewGuardTest, MouseRules)
{
    const GuardRect control{0, 0, 800, 600};
    FakeGuardHost host;
    host.location = kOtherPage;
    CHtmlViewGuard guard(host);
    guard.SetNavCount(3);
    // Anywhere in the view, on any page, without a test.
    EXPECT_EQ(guard.OnMouseInput({MouseKind::LeftPress, {799, 599}, control}), InputVerdict::Dispatch);
    EXPECT_EQ(guard.NavCount(), 0);
    EXPECT_EQ(host.admissionCalls, 0);
    EXPECT_EQ(guard.OnMouseInput({MouseKind::RightPress, {1, 1}, control}), InputVerdict::Swallow);
    host.context.adminMode = true;
    EXPECT_EQ(guard.OnMouseInput({MouseKind::RightDoubleClick, {1, 1}, control}), InputVerdict::Dispatch);
}

TEST_F(HtmlViewGuardTest, AfterAChangeOfAdmissionOnlyAPageStillAdmittedStays)
{
    struct StayCase {
        const char* location;
        Mode mode;
        bool stays;
    };
    const StayCase cases[] = {
        {kAllowedPage, Mode::User, true},
        {kOtherPage, Mode::User, false},
        {kOtherPage, Mode::Admin, true},
        {"http://home.example/start.htm", Mode::User, true},  // the home page, whatever the list
        {"about:blank", Mode::User, true},
        {"", Mode::User, true},
    };
    for (const StayCase& c : cases) {
        SCOPED_TRACE(c.location);
        FakeGuardHost host;
        host.allowedHosts = {"example.com"};
        host.context.adminMode = c.mode == Mode::Admin;
        host.context.homePage = "http://home.example/start.htm";
        host.location = c.location;
        CHtmlViewGuard guard(host);
        EXPECT_EQ(guard.KeepsPageOnScreen(), c.stays);
        EXPECT_TRUE(host.navigations.empty());
    }
}

TEST_F(HtmlViewGuardTest, PageRequests)
{
    struct RequestCase {
        const char* name;
        PageRequest request;
        Mode mode;
        bool allowPrint;
        PageShown shown;
        bool refused;
        bool sound;
    };
    const RequestCase cases[] = {
        {"print a page", PageRequest::Print, Mode::User, true, PageShown::Yes, false, false},
        // A group's empty page is never printed.
        {"print the empty page", PageRequest::Print, Mode::Admin, true, PageShown::No, true, true},
        {"print, not allowed", PageRequest::Print, Mode::Admin, false, PageShown::Yes, true, true},
        {"context menu", PageRequest::ContextMenu, Mode::User, true, PageShown::Yes, true, false},
        {"context menu, administrator", PageRequest::ContextMenu, Mode::Admin, true, PageShown::Yes, false, false},
        // The welcome page has no upload to offer, to the administrator neither.
        {"file chooser, administrator", PageRequest::FileChooser, Mode::Admin, true, PageShown::Yes, true, false},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGuardHost host;
        host.context.adminMode = c.mode == Mode::Admin;
        host.context.allowPrint = c.allowPrint;
        CHtmlViewGuard guard(host);
        PageRequestDecision decision = guard.OnPageRequest(c.request, c.shown);
        EXPECT_EQ(decision.refused, c.refused);
        EXPECT_EQ(decision.rejectSound, c.sound);
    }
}

}  // namespace
}  // namespace wayfend
