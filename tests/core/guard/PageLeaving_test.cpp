// Leaving a page off the list against a fake view: the history, what admission admits, and
// where the view was sent; the engine's answers are played by the test.
#include "core/guard/PageLeaving.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace wayfend {
namespace {

constexpr const char* kListed = "http://listed.example/start";
constexpr const char* kListedToo = "http://listed.example/other";
constexpr const char* kOff1 = "http://off1.example/";
constexpr const char* kOff2 = "http://off2.example/";
constexpr const char* kBlank = "about:blank";

class FakeView : public IPageLeavingHost {
public:
    ViewHistory history;
    std::set<std::string, std::less<>> admitted{kListed, kListedToo};
    // Where the view was sent: a history offset as "history:-2", or the blank page.
    std::vector<std::string> sent;

    ViewHistory GetHistory() override { return history; }
    void GoToHistory(int offset) override { sent.push_back("history:" + std::to_string(offset)); }
    void ShowBlankPage() override { sent.emplace_back(kBlank); }
    bool IsPageAdmitted(std::string_view url) override { return admitted.contains(url); }
    void StartPatienceTimer(unsigned milliseconds, unsigned ticket) override
    {
        EXPECT_EQ(milliseconds, kLeavingPatienceMs);
        tickets.push_back(ticket);
    }

    // The tickets of the patience timers started, in order.
    std::vector<unsigned> tickets;
};

using Sent = std::vector<std::string>;

// listed -> off-list 1 -> off-list 2, something on off-list 2 refused: the view goes straight to
// the listed page; off-list 1, which would be refused in turn, is not tried.
TEST(PageLeavingTest, GoesToTheNearestAdmittedPageBeforeThePageOnScreen)
{
    FakeView view;
    view.history = {{kOff1, kListed}, {}};
    CPageLeaving leaving(view);
    leaving.Leave();
    EXPECT_EQ(view.sent, Sent{"history:-2"});
    EXPECT_TRUE(leaving.IsUnderWay());
    // Refusals of other navigations meanwhile, and the guard asking again, change nothing.
    leaving.OnNavigationJudged(kOff2, /*cancelled=*/true);
    leaving.Leave();
    EXPECT_EQ(view.sent, Sent{"history:-2"});
    leaving.OnNavigationJudged(kListed, /*cancelled=*/false);
    leaving.OnDocumentComplete(kListed);
    EXPECT_FALSE(leaving.IsUnderWay());
}

TEST(PageLeavingTest, ARefusedGoingBackGoesOnToTheNextPageThenTheBlankPage)
{
    FakeView view;
    view.history = {{kListed, kOff1, kListedToo}, {}};
    CPageLeaving leaving(view);
    leaving.Leave();
    leaving.OnNavigationJudged(kListed, /*cancelled=*/true);
    leaving.OnNavigationJudged(kListedToo, /*cancelled=*/true);
    EXPECT_EQ(view.sent, (Sent{"history:-1", "history:-3", kBlank}));
    leaving.OnDocumentComplete(kBlank);
    EXPECT_FALSE(leaving.IsUnderWay());
}

TEST(PageLeavingTest, WithNoAdmittedPageBeforeItThePagesAfterItThenTheBlankPage)
{
    struct HistoryCase {
        const char* name;
        ViewHistory history;
        Sent sent;
    };
    const HistoryCase cases[] = {
        {"a page after it", {{kOff1}, {kOff1, kListed}}, {"history:2"}},
        {"nothing admitted", {{kOff1}, {kOff2}}, {kBlank}},
        {"no history", {{}, {}}, {kBlank}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        view.history = c.history;
        CPageLeaving leaving(view);
        leaving.Leave();
        EXPECT_EQ(view.sent, c.sent);
    }
}

// The going back loaded, but a redirect off the list was refused and the page on screen is still
// the one to leave: the guard leaves again, and no page is tried twice.
TEST(PageLeavingTest, ALoadThatEndsOffTheListGoesOnWithThePagesNotTriedYet)
{
    FakeView view;
    view.history = {{kListed, kListedToo}, {}};
    CPageLeaving leaving(view);
    leaving.Leave();
    leaving.OnDocumentComplete(kOff2);
    leaving.Leave();
    leaving.OnDocumentComplete(kOff2);
    leaving.Leave();
    leaving.OnDocumentComplete(kOff2);
    leaving.Leave();
    EXPECT_EQ(view.sent, (Sent{"history:-1", "history:-2", kBlank}));
    EXPECT_FALSE(leaving.IsUnderWay());
}

TEST(PageLeavingTest, ALeavingThatArrivedStartsTheNextOneAfresh)
{
    FakeView view;
    view.history = {{kListed}, {}};
    CPageLeaving leaving(view);
    leaving.Leave();
    leaving.OnDocumentComplete(kListed);
    // Later, off the list again with the same page before.
    leaving.Leave();
    EXPECT_EQ(view.sent, (Sent{"history:-1", "history:-1"}));
}

// A page of the history whose server never answers: the page off the list gives way to the blank
// page once the patience of that going back is over, and the leaving ends there.
TEST(PageLeavingTest, AGoingBackThatDoesNotArriveInTimeGivesWayToTheBlankPage)
{
    FakeView view;
    view.history = {{kListed}, {}};
    CPageLeaving leaving(view);
    leaving.Leave();
    ASSERT_EQ(view.tickets.size(), 1u);
    leaving.OnPatienceOver(view.tickets[0], kOff1);
    EXPECT_EQ(view.sent, (Sent{"history:-1", kBlank}));
    EXPECT_TRUE(leaving.IsUnderWay());
    // The blank page's own time never runs out into anything else.
    leaving.OnPatienceOver(view.tickets[0], kOff1);
    leaving.OnDocumentComplete(kBlank);
    EXPECT_EQ(view.sent, (Sent{"history:-1", kBlank}));
    EXPECT_FALSE(leaving.IsUnderWay());
}

TEST(PageLeavingTest, ThePatienceOfAGoingBackLeavesAPageAlone)
{
    struct PatienceCase {
        const char* name;
        // Plays the engine's part between the leaving and the end of the first going back's time.
        void (*meanwhile)(CPageLeaving&);
        const char* location;
        Sent sent;
    };
    const PatienceCase cases[] = {
        // The listed page is on screen while its load goes on: nothing is off the list.
        {"the going back committed", [](CPageLeaving&) {}, kListed, {"history:-1"}},
        {"the going back arrived", [](CPageLeaving& l) { l.OnDocumentComplete(kListed); }, kOff1, {"history:-1"}},
        // The next going back is under way with a time of its own; the first one's is stale.
        {"the going back was refused",
         [](CPageLeaving& l) { l.OnNavigationJudged(kListed, /*cancelled=*/true); }, kOff1,
         {"history:-1", "history:-2"}},
    };
    for (const PatienceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        view.history = {{kListed, kListedToo}, {}};
        CPageLeaving leaving(view);
        leaving.Leave();
        c.meanwhile(leaving);
        leaving.OnPatienceOver(view.tickets.front(), c.location);
        EXPECT_EQ(view.sent, c.sent);
    }
}

}  // namespace
}  // namespace wayfend
