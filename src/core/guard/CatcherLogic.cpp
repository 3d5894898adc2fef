#include "core/guard/CatcherLogic.h"

#include "core/guard/GuardText.h"

namespace wayfend {

// Marks a catcher as running one of its own event handlers, so that nothing destroys it
// before the handler has returned.
class CCatcherLogic::HandlerScope {
public:
    HandlerScope(CCatcherLogic& logic, CatcherId id)
        : m_logic(logic), m_id(id)
    {
        if (Catcher* catcher = m_logic.Find(m_id))
            ++catcher->handlerDepth;
    }
    ~HandlerScope()
    {
        if (Catcher* catcher = m_logic.Find(m_id))
            --catcher->handlerDepth;
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    CCatcherLogic& m_logic;
    CatcherId m_id;
};

CCatcherLogic::CCatcherLogic(ICatcherHost& host, CNavigationGuard& guard)
    : m_host(host), m_guard(guard)
{
}

CCatcherLogic::Catcher* CCatcherLogic::Find(CatcherId id)
{
    auto it = m_catchers.find(id);
    return it == m_catchers.end() ? nullptr : &it->second;
}

bool CCatcherLogic::IsFirstNavigation(CatcherId id) const
{
    auto it = m_catchers.find(id);
    return it != m_catchers.end() && it->second.m_bFirstNavigation;
}

CatcherId CCatcherLogic::OnNewWindow2()
{
    // Windows requested faster than posted destruction runs get none; nor do windows beyond a
    // few per page shown. The engine asks for the windows of a script's loop one by one, with
    // the posted destructions running in between, while the page's side of every window it
    // opened lives until the script returns: only a count per page bounds that.
    if (m_catchers.size() >= kMaxUndestroyedCatchers || m_nCatchersThisPage >= kMaxCatchersPerPage)
        return kNoCatcher;
    RejectOldestBeyondCap();

    m_host.DoWaitCursor(WaitCursorStep::Begin);
    CatcherId id = m_nextId++;
    if (!m_host.CreateCatcher(id)) {
        m_host.DoWaitCursor(WaitCursorStep::End);
        return kNoCatcher;
    }
    m_catchers.emplace(id, Catcher{});
    ++m_nCatchersThisPage;
    m_host.SetRegisterAsDropTarget(id, /*on=*/false);
    m_host.StartCatcherTimer(id, kCatcherNavigationTimeoutMs);
    return id;
}

// Makes room for one more catcher: while kMaxLiveCatchers catchers are alive and not doomed,
// the oldest whose first page has not been judged goes.
void CCatcherLogic::RejectOldestBeyondCap()
{
    std::size_t live = 0;
    CatcherId oldestUnjudged = kNoCatcher;
    for (const auto& [id, catcher] : m_catchers) {
        if (catcher.destroyPosted)
            continue;
        ++live;
        if (catcher.m_bFirstNavigation && oldestUnjudged == kNoCatcher)
            oldestUnjudged = id;
    }
    if (live >= kMaxLiveCatchers && oldestUnjudged != kNoCatcher)
        RejectCatcher(oldestUnjudged, {});
}

void CCatcherLogic::OnCatcherBeforeNavigate2(CatcherId id, std::string_view url, bool& cancel)
{
    m_host.DoWaitCursor(WaitCursorStep::Restore);
    Catcher* catcher = Find(id);
    if (!catcher) {
        // A catcher already destroyed loads nothing.
        cancel = true;
        return;
    }
    HandlerScope scope(*this, id);
    // Once its first page has been judged, a catcher loads nothing more.
    if (!catcher->m_bFirstNavigation) {
        cancel = true;
        m_host.StopCatcher(id);
        return;
    }
    if (!CheckCatcherUrl(url)) {
        cancel = true;
        RejectCatcher(id, url);
        catcher->m_bFirstNavigation = false;
        return;
    }
    catcher->navigating = true;
}

void CCatcherLogic::OnCatcherDocumentComplete(CatcherId id, std::string_view url)
{
    m_host.DoWaitCursor(WaitCursorStep::Restore);
    Catcher* catcher = Find(id);
    if (!catcher)
        return;
    HandlerScope scope(*this, id);
    // The first page is judged once: a rejected catcher, or one whose page was handed on
    // already, is not accepted again by a later completion.
    if (!catcher->m_bFirstNavigation) {
        m_host.StopCatcher(id);
        return;
    }
    catcher->m_bFirstNavigation = false;
    m_host.StopCatcher(id);
    AcceptCatcher(id, url);
}

bool CCatcherLogic::CheckCatcherUrl(std::string_view url)
{
    std::string checked = url.empty() ? m_host.GetMainLocationURL() : std::string(url);
    GuardEffects effects;
    bool allowed = !checked.empty() && m_guard.IsUrlAllowed(checked, RefusalSound::Silent, effects);
    // Tested as received, not lower-cased; asks for the sound when it blocks.
    if (m_guard.IsBlockedDownload(checked, effects) != 0)
        allowed = false;
    // A window the user's own click asked for is told when it is refused, though silently;
    // windows a page opens unasked are refused without a word.
    else if (!allowed && m_guard.NavSoundFlag() == RefusalSound::Announced && !checked.empty())
        effects.notice = m_guard.RefusedAddressNotice(checked);
    m_host.CarryOut(effects);
    return allowed;
}

void CCatcherLogic::RejectCatcher(CatcherId id, std::string_view /*url*/)
{
    m_host.DoWaitCursor(WaitCursorStep::End);
    if (!Find(id))
        return;
    PostDestroy(id);
}

void CCatcherLogic::AcceptCatcher(CatcherId id, std::string_view url)
{
    m_host.DoWaitCursor(WaitCursorStep::End);
    if (!Find(id))
        return;
    // Only one catcher is remembered as pending; an older one is not left behind.
    if (m_pPendingCatcher != kNoCatcher && m_pPendingCatcher != id)
        PostDestroy(m_pPendingCatcher);
    m_pPendingCatcher = id;
    // A script that opened an empty window and wrote into it shows nothing.
    if (guard::EqualsIgnoreCase(url, guard::kAboutBlank))
        return;
    GuardEffects effects;
    if (m_guard.IsUrlAllowed(url, m_guard.NavSoundFlag(), effects)) {
        // The main control's navigation passes the guard as any other.
        m_host.NavigateMain(std::string(url));
        return;
    }
    m_host.CarryOut(effects);
    PostDestroy(m_pPendingCatcher);
    m_pPendingCatcher = kNoCatcher;
}

// A doomed catcher loads nothing more and is posted for destruction once.
void CCatcherLogic::PostDestroy(CatcherId id)
{
    Catcher* catcher = Find(id);
    if (!catcher || catcher->destroyPosted)
        return;
    catcher->destroyPosted = true;
    catcher->m_bFirstNavigation = false;
    m_host.PostDestroyCatcher(id);
}

void CCatcherLogic::DestroyNow(CatcherId id)
{
    if (m_pPendingCatcher == id)
        m_pPendingCatcher = kNoCatcher;
    m_catchers.erase(id);
    m_host.DestroyCatcher(id);
}

void CCatcherLogic::OnDestroyCatcherMessage(CatcherId id)
{
    // A catcher destroyed meanwhile (at a download complete) is not destroyed twice.
    if (id == kNoCatcher || !Find(id))
        return;
    DestroyNow(id);
}

void CCatcherLogic::OnDownloadComplete()
{
    m_nCatchersThisPage = 0;
    CatcherId pending = m_pPendingCatcher;
    m_pPendingCatcher = kNoCatcher;
    Catcher* catcher = Find(pending);
    if (!catcher)
        return;
    // The main control may report the download complete while the catcher's own handler is
    // still running (it navigates the main control); it goes once that handler has returned.
    if (catcher->handlerDepth > 0) {
        PostDestroy(pending);
        return;
    }
    DestroyNow(pending);
}

// A catcher that has begun no navigation by now never will; it goes.
void CCatcherLogic::OnCatcherTimer(CatcherId id)
{
    Catcher* catcher = Find(id);
    if (catcher && catcher->m_bFirstNavigation && !catcher->navigating)
        RejectCatcher(id, {});
}

void CCatcherLogic::DestroyAllCatchers()
{
    for (const auto& [id, catcher] : m_catchers) {
        // Its wait cursor began at its creation and has not ended yet.
        if (catcher.m_bFirstNavigation)
            m_host.DoWaitCursor(WaitCursorStep::End);
        m_host.DestroyCatcher(id);
    }
    m_catchers.clear();
    m_pPendingCatcher = kNoCatcher;
}

}  // namespace wayfend
