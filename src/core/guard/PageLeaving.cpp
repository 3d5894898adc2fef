#include "core/guard/PageLeaving.h"

#include "core/guard/GuardText.h"

namespace wayfend {

CPageLeaving::CPageLeaving(IPageLeavingHost& host)
    : m_host(host)
{
}

void CPageLeaving::Leave()
{
    if (m_bNavigating)
        return;
    GoToNext();
}

void CPageLeaving::OnNavigationJudged(std::string_view url, bool cancelled)
{
    if (!m_bNavigating || !cancelled || url != m_strTarget)
        return;
    m_bNavigating = false;
    GoToNext();
}

void CPageLeaving::OnDocumentComplete(std::string_view location)
{
    m_bNavigating = false;
    if (guard::EqualsIgnoreCase(location, guard::kAboutBlank) || m_host.IsPageAdmitted(location)) {
        m_tried.clear();
        m_bBlankTried = false;
    }
}

void CPageLeaving::OnPatienceOver(unsigned ticket, std::string_view location)
{
    if (!m_bNavigating || ticket != m_nTicket || m_bBlankTried || m_host.IsPageAdmitted(location))
        return;
    GoToBlankPage();
}

void CPageLeaving::GoToBlankPage()
{
    m_bBlankTried = true;
    m_strTarget = std::string(guard::kAboutBlank);
    m_bNavigating = true;
    ++m_nTicket;
    m_host.ShowBlankPage();
}

void CPageLeaving::GoToNext()
{
    ViewHistory history = m_host.GetHistory();
    // Before the page on screen first: leaving a page is going back from it.
    for (int direction : {-1, 1}) {
        const std::vector<std::string>& pages = direction < 0 ? history.back : history.forward;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string& url = pages[i];
            if (m_tried.contains(url) || !m_host.IsPageAdmitted(url))
                continue;
            m_tried.insert(url);
            m_strTarget = url;
            m_bNavigating = true;
            // Started first: the host may judge the navigation, and go on to the next page,
            // before it returns.
            unsigned ticket = ++m_nTicket;
            m_host.StartPatienceTimer(kLeavingPatienceMs, ticket);
            m_host.GoToHistory(direction * static_cast<int>(i + 1));
            return;
        }
    }
    // The blank page passes the guard whatever the list holds.
    if (!m_bBlankTried)
        GoToBlankPage();
}

}  // namespace wayfend
