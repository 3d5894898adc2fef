// Leaving a page that is not on the list: where the browser view goes when the guard sends it
// back. Going back one page is not enough: the page before may be off the list too (a welcome
// site admitted only until the list was rebuilt, pages followed from it), and a going back that
// the guard refuses leaves the view where it was. So the view goes to the nearest page of its
// history that admission admits, before the page on screen first, then after it, and when that
// navigation is refused in turn, to the next; with none left it shows the blank page. No page
// off the list stays on screen: a page of the history that does not answer within a short
// time (a listed server that hangs) gives way to the blank page, which stops its load.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wayfend {

// The addresses of a view's history around the page on screen, nearest first.
struct ViewHistory {
    std::vector<std::string> back;
    std::vector<std::string> forward;
};

class IPageLeavingHost {
public:
    virtual ~IPageLeavingHost() = default;

    virtual ViewHistory GetHistory() = 0;
    // Goes to the page `offset` steps from the page on screen: -1 is the page before it.
    virtual void GoToHistory(int offset) = 0;
    // Shows the blank page.
    virtual void ShowBlankPage() = 0;
    // Whether admission admits the page.
    virtual bool IsPageAdmitted(std::string_view url) = 0;
    // Calls the leaving's OnPatienceOver with the ticket once, after the given time.
    virtual void StartPatienceTimer(unsigned milliseconds, unsigned ticket) = 0;
};

// How long a page off the list may stay on screen while the leaving's navigation to a page of
// the history has not replaced it.
inline constexpr unsigned kLeavingPatienceMs = 1000;

class CPageLeaving {
public:
    explicit CPageLeaving(IPageLeavingHost& host);
    CPageLeaving(const CPageLeaving&) = delete;
    CPageLeaving& operator=(const CPageLeaving&) = delete;

    // The guard leaves the page on screen. While the navigation of an earlier leaving is under
    // way, that navigation does the leaving.
    void Leave();
    // A navigation the guard judged. When it is the leaving's own and was refused, the leaving
    // goes on to the next page.
    void OnNavigationJudged(std::string_view url, bool cancelled);
    // A load ended with this page on screen. The leaving's navigation is over; when the page
    // is admitted the leaving is done, otherwise the guard leaves again and the leaving goes
    // on with the pages it has not tried yet.
    void OnDocumentComplete(std::string_view location);
    // The time of the navigation started with this ticket is over. When that navigation is
    // still under way and the page on screen (`location`, the committed one) is still not
    // admitted, the view shows the blank page in its place.
    void OnPatienceOver(unsigned ticket, std::string_view location);

    bool IsUnderWay() const { return m_bNavigating; }

private:
    void GoToNext();
    void GoToBlankPage();

    IPageLeavingHost& m_host;
    // The pages this leaving went to, so that none is tried twice.
    std::set<std::string, std::less<>> m_tried;
    bool m_bBlankTried = false;
    // The address the leaving's navigation goes to while it is under way.
    std::string m_strTarget;
    bool m_bNavigating = false;
    // Tells the patience timer of the navigation under way from those of earlier ones.
    unsigned m_nTicket = 0;
};

}  // namespace wayfend
