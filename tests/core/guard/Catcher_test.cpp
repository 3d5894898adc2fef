// The new-window catcher's logic against a fake host: a window's first page judged in the
// hidden catcher and shown in the main control, refusals, empty windows, redirects, disposal
// only through posted requests and the main control's download complete, and pages that open
// windows without end.
#include "tests/core/guard/FakeGuardHost.h"
#include "core/guard/CatcherLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace wayfend {
namespace {

using test::FakeGuardHost;

constexpr const char* kMainPage = "http://example.com/index.htm";

// A catcher host that keeps the catchers it was asked to create, the destroy requests posted
// (run when the test says the current handler has returned), every other request and the sum of
// what it was asked to carry out.
class FakeCatcherHost : public ICatcherHost {
public:
    CCatcherLogic* logic = nullptr;
    std::string mainLocation = kMainPage;
    // Called after a navigation of the main control is noted.
    std::function<void()> onNavigateMain;

    std::set<CatcherId> alive;
    std::map<CatcherId, bool> dropTarget;
    std::vector<CatcherId> stopped;
    std::deque<CatcherId> posted;
    std::vector<CatcherId> destroyed;
    std::map<CatcherId, unsigned> timers;
    std::vector<std::string> mainNavigations;
    std::vector<WaitCursorStep> waitSteps;
    int waitDepth = 0;
    std::size_t mostAlive = 0;
    // Reject sounds requested and admission questions with the sound, over every carrying out.
    int heard = 0;
    int admissionsWithSound = 0;
    std::vector<RefusalKind> notices;

    int SoundsHeard() const { return heard; }

    bool CreateCatcher(CatcherId id) override
    {
        alive.insert(id);
        mostAlive = std::max(mostAlive, alive.size());
        return true;
    }
    void SetRegisterAsDropTarget(CatcherId id, bool on) override { dropTarget[id] = on; }
    void StopCatcher(CatcherId id) override { stopped.push_back(id); }
    void PostDestroyCatcher(CatcherId id) override { posted.push_back(id); }
    void DestroyCatcher(CatcherId id) override
    {
        EXPECT_EQ(alive.erase(id), 1u) << "catcher " << id << " destroyed twice";
        destroyed.push_back(id);
    }
    void StartCatcherTimer(CatcherId id, unsigned milliseconds) override { timers[id] = milliseconds; }
    void NavigateMain(const std::string& url) override
    {
        mainNavigations.push_back(url);
        if (onNavigateMain)
            onNavigateMain();
    }
    std::string GetMainLocationURL() override { return mainLocation; }
    void DoWaitCursor(WaitCursorStep step) override
    {
        waitSteps.push_back(step);
        waitDepth += static_cast<int>(step);
    }
    void CarryOut(const GuardEffects& effects) override
    {
        EXPECT_FALSE(effects.goBack) << "a catcher's page left the main control's";
        heard += effects.SoundRequests();
        admissionsWithSound += effects.admissionsWithSound;
        if (effects.notice)
            notices.push_back(effects.notice->kind);
    }

    // The main loop after the current handler: the posted destroy requests arrive.
    void RunPosted()
    {
        while (!posted.empty()) {
            CatcherId id = posted.front();
            posted.pop_front();
            logic->OnDestroyCatcherMessage(id);
        }
    }
};

class CatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guardHost.allowedHosts = {"example.com"};
        guardHost.location = kMainPage;
        host.logic = &logic;
    }

    // A window opened and its first navigation announced; true when the catcher may load it.
    bool OpenAndNavigate(CatcherId& id, const std::string& url)
    {
        id = logic.OnNewWindow2();
        bool cancel = false;
        logic.OnCatcherBeforeNavigate2(id, url, cancel);
        return !cancel;
    }

    FakeGuardHost guardHost;
    CNavigationGuard guard{guardHost};
    FakeCatcherHost host;
    CCatcherLogic logic{host, guard};
};

// --- A new window on a listed website is shown in the main view ---

TEST_F(CatcherTest, AllowedWindowIsShownInTheMainControlAndDisposedAfterItsDownload)
{
    CatcherId id = kNoCatcher;
    ASSERT_TRUE(OpenAndNavigate(id, "http://example.com/pop.htm"));
    EXPECT_FALSE(host.dropTarget[id]);

    logic.OnCatcherDocumentComplete(id, "http://example.com/pop.htm");
    // Loaded twice: once in the hidden control, once in the main control.
    EXPECT_EQ(host.mainNavigations, std::vector<std::string>{"http://example.com/pop.htm"});
    EXPECT_EQ(logic.PendingCatcher(), id);
    EXPECT_EQ(std::count(host.stopped.begin(), host.stopped.end(), id), 1);
    host.RunPosted();
    EXPECT_EQ(host.alive.count(id), 1u);

    logic.OnDownloadComplete();
    EXPECT_TRUE(host.alive.empty());
    EXPECT_EQ(logic.PendingCatcher(), kNoCatcher);
    EXPECT_EQ(host.SoundsHeard(), 0);
    EXPECT_EQ(host.waitSteps, (std::vector<WaitCursorStep>{WaitCursorStep::Begin, WaitCursorStep::Restore,
                                  WaitCursorStep::Restore, WaitCursorStep::End}));
}

// --- The first navigation decides what is shown ---

TEST_F(CatcherTest, FirstNavigationDecidesWhatIsShown)
{
    struct Case {
        const char* name;
        int admin;
        const char* url;
        bool loads;
        bool shown;  // in the main control, once the catcher's page is complete
        int heard;
        std::int32_t navCount;
        std::vector<RefusalKind> told;
    };
    // The refusals told: every download, and a window off the list that the user's own click
    // asked for (the first navigation since the click), though silently.
    const Case cases[] = {
        {"listed", 0, "http://example.com/pop.htm", true, true, 0, 0, {}},
        {"not on the list: silent", 0, "http://other.org/pop.htm", false, false, 0, 0, {RefusalKind::NotListed}},
        {"not on the list, unasked: untold", 0, "http://other.org/pop.htm", false, false, 0, 1, {}},
        {"a program download", 0, "http://example.com/setup.exe", false, false, 1, 1, {RefusalKind::Download}},
        {"an archive download, not listed", 0, "http://other.org/files.zip", false, false, 1, 0, {RefusalKind::Download}},
        {"the blank page shows nothing", 0, "about:blank", true, false, 0, 0, {}},
        // In administrator mode admission allows all and downloads are not blocked.
        {"administrator, not on the list", 1, "http://other.org/setup.exe", true, true, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGuardHost admission;
        admission.context.adminMode = c.admin == 1;
        admission.allowedHosts = {"example.com"};
        CNavigationGuard viewGuard(admission);
        viewGuard.SetNavCount(c.navCount);
        FakeCatcherHost catchers;
        CCatcherLogic catcherLogic(catchers, viewGuard);
        catchers.logic = &catcherLogic;

        CatcherId id = catcherLogic.OnNewWindow2();
        bool cancel = false;
        catcherLogic.OnCatcherBeforeNavigate2(id, c.url, cancel);
        EXPECT_EQ(!cancel, c.loads);
        EXPECT_EQ(catcherLogic.IsFirstNavigation(id), c.loads);
        EXPECT_EQ(catchers.posted.size(), c.loads ? 0u : 1u);
        // Never destroyed inside its own handler.
        EXPECT_TRUE(catchers.destroyed.empty());
        if (c.loads)
            catcherLogic.OnCatcherDocumentComplete(id, c.url);
        EXPECT_EQ(catchers.mainNavigations, c.shown ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(catchers.SoundsHeard(), c.heard);
        EXPECT_EQ(catchers.notices, c.told);
        EXPECT_EQ(catchers.waitDepth, 0);
        catchers.RunPosted();
        catcherLogic.OnDownloadComplete();
        EXPECT_TRUE(catchers.alive.empty());
    }
}

// --- CheckCatcherUrl: an empty URL stands for the main page; the URL is tested as received ---

TEST_F(CatcherTest, CheckCatcherUrl)
{
    struct Case {
        const char* url;
        const char* mainLocation;
        bool expected;
        int heard;
    };
    const Case cases[] = {
        {"http://example.com/a.htm", kMainPage, true, 0},
        {"", kMainPage, true, 0},
        {"", "", false, 0},
        {"", "http://other.org/", false, 0},
        {"http://example.com/setup.exe?id=1", kMainPage, false, 1},
        // Not lower-cased: the words are looked for with case. The main control judges the
        // URL again, lower-cased, when the page is handed on.
        {"http://example.com/SETUP.EXE", kMainPage, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        host.heard = 0;
        host.admissionsWithSound = 0;
        host.mainLocation = c.mainLocation;
        EXPECT_EQ(logic.CheckCatcherUrl(c.url), c.expected);
        EXPECT_EQ(host.SoundsHeard(), c.heard);
        // The catcher's admission never plays the sound.
        EXPECT_EQ(host.admissionsWithSound, 0);
    }
}

// --- An empty window written into ---

TEST_F(CatcherTest, EmptyWindowStaysPendingUntilTheNextDownloadComplete)
{
    CatcherId id = logic.OnNewWindow2();
    logic.OnCatcherDocumentComplete(id, "About:Blank");
    EXPECT_EQ(logic.PendingCatcher(), id);
    EXPECT_TRUE(host.mainNavigations.empty());
    host.RunPosted();
    EXPECT_EQ(host.alive.size(), 1u);
    // What the script writes into it navigates nowhere.
    bool cancel = false;
    logic.OnCatcherBeforeNavigate2(id, "http://example.com/written.htm", cancel);
    EXPECT_TRUE(cancel);
    logic.OnDownloadComplete();
    EXPECT_TRUE(host.alive.empty());
    EXPECT_EQ(host.waitDepth, 0);
}

// --- Navigations after the first page, redirects, completions of refused pages ---

TEST_F(CatcherTest, RedirectToAnotherSiteIsRefusedInTheCatcher)
{
    CatcherId id = kNoCatcher;
    ASSERT_TRUE(OpenAndNavigate(id, "http://example.com/redirect.php"));
    bool cancel = false;
    logic.OnCatcherBeforeNavigate2(id, "http://other.org/landing.htm", cancel);
    EXPECT_TRUE(cancel);
    // The engine may still report the interrupted load complete: the catcher is not accepted.
    logic.OnCatcherDocumentComplete(id, "http://other.org/landing.htm");
    EXPECT_EQ(logic.PendingCatcher(), kNoCatcher);
    EXPECT_TRUE(host.mainNavigations.empty());
    host.RunPosted();
    EXPECT_TRUE(host.alive.empty());
    EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(CatcherTest, JudgedCatcherLoadsNothingMore)
{
    CatcherId id = kNoCatcher;
    ASSERT_TRUE(OpenAndNavigate(id, "http://example.com/pop.htm"));
    logic.OnCatcherDocumentComplete(id, "http://example.com/pop.htm");
    bool cancel = false;
    logic.OnCatcherBeforeNavigate2(id, "http://example.com/next.htm", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(std::count(host.stopped.begin(), host.stopped.end(), id), 2);
    // A second completion hands nothing on.
    logic.OnCatcherDocumentComplete(id, "http://example.com/next.htm");
    EXPECT_EQ(host.mainNavigations.size(), 1u);
    EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(CatcherTest, CompletedPageThatIsNotAdmittedIsDropped)
{
    CatcherId id = logic.OnNewWindow2();
    logic.OnCatcherDocumentComplete(id, "http://other.org/pop.htm");
    EXPECT_EQ(logic.PendingCatcher(), kNoCatcher);
    EXPECT_TRUE(host.mainNavigations.empty());
    // Refused with the view's counter at 0: the sound plays.
    EXPECT_EQ(host.SoundsHeard(), 1);
    host.RunPosted();
    EXPECT_TRUE(host.alive.empty());
}

// --- Disposal ---

TEST_F(CatcherTest, SecondAcceptedCatcherDoesNotLeaveTheFirstBehind)
{
    CatcherId first = kNoCatcher;
    CatcherId second = kNoCatcher;
    ASSERT_TRUE(OpenAndNavigate(first, "http://example.com/one.htm"));
    ASSERT_TRUE(OpenAndNavigate(second, "http://example.com/two.htm"));
    logic.OnCatcherDocumentComplete(first, "http://example.com/one.htm");
    logic.OnCatcherDocumentComplete(second, "http://example.com/two.htm");
    EXPECT_EQ(logic.PendingCatcher(), second);
    host.RunPosted();
    EXPECT_EQ(host.alive, std::set<CatcherId>{second});
    logic.OnDownloadComplete();
    EXPECT_TRUE(host.alive.empty());
    EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(CatcherTest, DownloadCompleteInsideTheCatchersOwnHandlerWaitsForItToReturn)
{
    // The main control reports its previous download complete as soon as it is navigated.
    host.onNavigateMain = [&] {
        logic.OnDownloadComplete();
        EXPECT_TRUE(host.destroyed.empty());
    };
    CatcherId id = kNoCatcher;
    ASSERT_TRUE(OpenAndNavigate(id, "http://example.com/pop.htm"));
    logic.OnCatcherDocumentComplete(id, "http://example.com/pop.htm");
    EXPECT_TRUE(host.destroyed.empty());
    host.RunPosted();
    EXPECT_EQ(host.destroyed, std::vector<CatcherId>{id});
}

TEST_F(CatcherTest, CatcherThatNeverNavigatesIsDestroyedAfterItsTimeout)
{
    CatcherId idle = logic.OnNewWindow2();
    CatcherId busy = kNoCatcher;
    ASSERT_TRUE(OpenAndNavigate(busy, "http://example.com/slow.htm"));
    EXPECT_EQ(host.timers[idle], kCatcherNavigationTimeoutMs);

    logic.OnCatcherTimer(idle);
    logic.OnCatcherTimer(busy);
    host.RunPosted();
    EXPECT_EQ(host.alive, std::set<CatcherId>{busy});
    // An event for a catcher that is gone changes nothing.
    logic.OnCatcherTimer(idle);
    bool cancel = false;
    logic.OnCatcherBeforeNavigate2(idle, "http://example.com/late.htm", cancel);
    EXPECT_TRUE(cancel);
    logic.OnCatcherDocumentComplete(idle, "http://example.com/late.htm");
    EXPECT_TRUE(host.mainNavigations.empty());
    EXPECT_TRUE(host.posted.empty());
}

TEST_F(CatcherTest, DestroyAllCatchersLeavesNoneAndEndsTheirWaits)
{
    CatcherId pending = kNoCatcher;
    ASSERT_TRUE(OpenAndNavigate(pending, "http://example.com/pop.htm"));
    logic.OnCatcherDocumentComplete(pending, "http://example.com/pop.htm");
    logic.OnNewWindow2();
    CatcherId refused = kNoCatcher;
    ASSERT_FALSE(OpenAndNavigate(refused, "http://other.org/"));
    logic.DestroyAllCatchers();
    EXPECT_TRUE(host.alive.empty());
    EXPECT_EQ(host.waitDepth, 0);
    // Requests posted before are ignored when they arrive.
    host.RunPosted();
    EXPECT_EQ(logic.CatcherCount(), 0u);
}

// --- A page that opens a thousand windows ---

constexpr int kStorm = 1000;

TEST_F(CatcherTest, WindowStormWithPostedRequestsRunningBetweenThem)
{
    for (int i = 0; i < kStorm; ++i) {
        logic.OnNewWindow2();
        host.RunPosted();
        ASSERT_LE(host.alive.size(), kMaxLiveCatchers);
    }
    // A new catcher lives beside the one it displaces until the posted request has run.
    EXPECT_LE(host.mostAlive, kMaxLiveCatchers + 1);
    for (CatcherId id : host.alive)
        logic.OnCatcherTimer(id);
    host.RunPosted();
    EXPECT_TRUE(host.alive.empty());
    EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(CatcherTest, StormGetsAFewWindowsPerPageShown)
{
    // The posted destructions run between the requests, as the engine asks for each window of
    // a script's loop separately: the count per page still bounds what the page makes.
    int made = 0;
    for (int i = 0; i < kStorm; ++i) {
        made += logic.OnNewWindow2() != kNoCatcher ? 1 : 0;
        host.RunPosted();
    }
    EXPECT_EQ(made, static_cast<int>(kMaxCatchersPerPage));
    // Once the main control has completed a page, that page may open windows again.
    logic.OnDownloadComplete();
    EXPECT_NE(logic.OnNewWindow2(), kNoCatcher);
}

TEST_F(CatcherTest, WindowStormInOneScriptRun)
{
    int refused = 0;
    for (int i = 0; i < kStorm; ++i)
        refused += logic.OnNewWindow2() == kNoCatcher ? 1 : 0;
    EXPECT_EQ(host.mostAlive, kMaxUndestroyedCatchers);
    EXPECT_EQ(refused, kStorm - static_cast<int>(kMaxUndestroyedCatchers));
    host.RunPosted();
    EXPECT_LE(host.alive.size(), kMaxLiveCatchers);
    EXPECT_EQ(host.waitDepth, static_cast<int>(host.alive.size()));
}

TEST_F(CatcherTest, StormDoesNotDropTheAcceptedPage)
{
    CatcherId shown = kNoCatcher;
    ASSERT_TRUE(OpenAndNavigate(shown, "http://example.com/pop.htm"));
    logic.OnCatcherDocumentComplete(shown, "http://example.com/pop.htm");
    for (int i = 0; i < kStorm; ++i) {
        logic.OnNewWindow2();
        host.RunPosted();
    }
    // Only catchers whose first page is not judged make room for new ones.
    EXPECT_EQ(host.alive.count(shown), 1u);
    EXPECT_EQ(logic.PendingCatcher(), shown);
    EXPECT_LE(host.alive.size(), kMaxLiveCatchers);
}

}  // namespace
}  // namespace wayfend
