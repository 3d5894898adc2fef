#include "browse/GuardedBrowser.h"

#include "core/guard/UnreachablePage.h"
#include "core/support/PageTargets.h"
#include "toolkit/WaitCursor.h"

#include <glibmm/main.h>

namespace wayfend {

namespace {

constexpr const char* kCatcherCaption = "Webbrowser Temp";

MouseKind KindOf(const GdkEventButton* event)
{
    constexpr guint kLeftButton = 1;
    constexpr guint kRightButton = 3;
    if (event->type == GDK_BUTTON_PRESS && event->button == kLeftButton)
        return MouseKind::LeftPress;
    if (event->type == GDK_BUTTON_PRESS && event->button == kRightButton)
        return MouseKind::RightPress;
    if (event->type == GDK_2BUTTON_PRESS && event->button == kRightButton)
        return MouseKind::RightDoubleClick;
    return MouseKind::Other;
}

}  // namespace

CGuardedBrowser::CatcherWindow::CatcherWindow(CWebBrowser2& related)
    : browser(related)
{
    window.set_title(kCatcherCaption);
    window.add(browser.Widget());
    // The window is never shown: the user never sees a second window.
}

CGuardedBrowser::CGuardedBrowser(CProgramState& state, CWebContext& context, RefusalListener refusalListener,
    CWebBrowser2* shareProcessOf)
    : CEngineGuardHost(state, std::move(refusalListener))
    , m_browser(context, shareProcessOf)
    , m_guard(*this)
    , m_catchers(*this, m_guard)
    , m_leaving(*this)
{
    m_browser.SetRegisterAsDropTarget(false);
    m_browser.SetMessageCaptionHead(state.displayName);
    SetupCallbacks();
}

CGuardedBrowser::~CGuardedBrowser()
{
    m_catchers.DestroyAllCatchers();
}

void CGuardedBrowser::SetupCallbacks()
{
    CWebBrowser2& b = m_browser;
    b.BeforeNavigate2.connect([this](const std::string& url, bool& cancel) {
        NavigationDecision decision = m_guard.OnBeforeNavigate2(url);
        if (decision.cancelled)
            cancel = true;
        CarryOut(decision);
        NavigationJudged.emit(url, decision);
        m_leaving.OnNavigationJudged(url, decision.cancelled);
    });
    // A new window whose first page a catcher would refuse is not made at all.
    b.NewWindow3.connect([this](const std::string& url, bool& cancel) {
        if (!m_catchers.CheckCatcherUrl(url))
            cancel = true;
    });
    b.NewWindow2.connect([this]() -> CWebBrowser2* {
        CatcherId id = m_catchers.OnNewWindow2();
        auto it = m_catcherWindows.find(id);
        return it == m_catcherWindows.end() ? nullptr : &it->second->browser;
    });
    // The leaving hears of the page first: when it is off the list the guard leaves it again.
    b.DocumentComplete.connect([this](const std::string&) {
        m_leaving.OnDocumentComplete(GetLocationURL());
        CarryOut(m_guard.OnDocumentComplete());
    });
    b.NavigateError.connect([this](const NavigationFailure& failure) { m_guard.OnNavigateError(failure.url); });
    // A website that cannot be reached gets a page of ours, which links nowhere; a page the
    // server answered with an error status shows the server's own page here.
    b.ErrorPage.connect([this](const NavigationFailure& failure) -> std::string {
        if (failure.cause == FailureCause::ServerError)
            return {};
        const GuardContext context = GetGuardContext();
        return UnreachablePageHtml(UnreachableSiteName(context.sites, context.fileUrls, failure.url),
            UnreachableReason(failure));
    });
    // So does one whose page the engine ended (its memory limit, a crash): Refresh opens it again.
    b.EndedPage.connect([this](const std::string& url, PageEnd end) {
        const GuardContext context = GetGuardContext();
        return EndedPageHtml(UnreachableSiteName(context.sites, context.fileUrls, url), end);
    });
    // Every file download is refused at the engine's chokepoints; the user is told so.
    b.FileDownload.connect([this] { CarryOut(RefusedDownload()); });
    // The address of the finished page first, then the pending catcher goes.
    b.DownloadComplete.connect([this] {
        ShowAddress(m_browser.GetLocationURL());
        m_catchers.OnDownloadComplete();
    });
    // A page's own window.print(), its context menu and its file choosers are the guard's.
    b.PrintRequested.connect([this] { return CarryOut(m_guard.OnPageRequest(PageRequest::Print)); });
    b.ContextMenu.connect([this] { return CarryOut(m_guard.OnPageRequest(PageRequest::ContextMenu)); });
    b.FileChooser.connect([this] { return CarryOut(m_guard.OnPageRequest(PageRequest::FileChooser)); });
    // The press reaches the guard's mouse rules before the page sees it.
    b.Widget().signal_button_press_event().connect(sigc::mem_fun(*this, &CGuardedBrowser::on_view_button_press),
        /*after=*/false);
    b.Widget().signal_button_release_event().connect(
        sigc::mem_fun(*this, &CGuardedBrowser::on_view_button_release), /*after=*/false);
}

bool CGuardedBrowser::on_view_button_press(GdkEventButton* event)
{
    MouseInput input;
    input.kind = KindOf(event);
    input.position = {static_cast<int>(event->x), static_cast<int>(event->y)};
    Gtk::Allocation area = m_browser.Widget().get_allocation();
    input.control = {0, 0, area.get_width(), area.get_height()};
    m_guard.SetScrollBarMetrics(m_browser.GetScrollBarMetrics());  // the page's own, as the engine draws them
    InputDecision decision = m_guard.OnMouseInput(input);
    CarryOut(decision);
    bool swallow = decision.verdict == InputVerdict::Swallow;
    if (swallow)
        m_swallowedButtons.insert(event->button);
    return swallow;
}

bool CGuardedBrowser::on_view_button_release(GdkEventButton* event)
{
    // The page never sees half a click: a release whose press was swallowed goes the same way.
    return m_swallowedButtons.erase(event->button) != 0;
}

void CGuardedBrowser::JudgePageAgain()
{
    CarryOut(m_guard.OnAdmissionChanged());
}

// --- IGuardHost ---

std::string CGuardedBrowser::GetLocationURL()
{
    // The guard judges the page on screen, not the one a load is still fetching.
    return m_browser.GetCommittedURL();
}

void CGuardedBrowser::Navigate(const std::string& url)
{
    m_browser.Navigate(url);
}

void CGuardedBrowser::ShowAddress(const std::string& url)
{
    AddressShown.emit(url);
}

// --- ICatcherHost ---

bool CGuardedBrowser::CreateCatcher(CatcherId id)
{
    auto catcher = std::make_unique<CatcherWindow>(m_browser);
    CWebBrowser2& b = catcher->browser;
    b.BeforeNavigate2.connect([this, id](const std::string& url, bool& cancel) {
        m_catchers.OnCatcherBeforeNavigate2(id, url, cancel);
    });
    b.DocumentComplete.connect([this, id](const std::string& url) { m_catchers.OnCatcherDocumentComplete(id, url); });
    // A hidden page opens no windows, prints nothing and shows no file chooser.
    b.PrintRequested.connect([this] { return CarryOut(CCatcherLogic::OnCatcherPageRequest(PageRequest::Print)); });
    b.FileChooser.connect(
        [this] { return CarryOut(CCatcherLogic::OnCatcherPageRequest(PageRequest::FileChooser)); });
    m_catcherWindows.emplace(id, std::move(catcher));
    return true;
}

void CGuardedBrowser::SetRegisterAsDropTarget(CatcherId id, bool on)
{
    if (auto it = m_catcherWindows.find(id); it != m_catcherWindows.end())
        it->second->browser.SetRegisterAsDropTarget(on);
}

void CGuardedBrowser::StopCatcher(CatcherId id)
{
    if (auto it = m_catcherWindows.find(id); it != m_catcherWindows.end())
        it->second->browser.Stop();
}

void CGuardedBrowser::PostDestroyCatcher(CatcherId id)
{
    Glib::signal_idle().connect_once(sigc::bind(sigc::mem_fun(*this, &CGuardedBrowser::on_posted_destroy), id));
}

void CGuardedBrowser::on_posted_destroy(CatcherId id)
{
    m_catchers.OnDestroyCatcherMessage(id);
}

void CGuardedBrowser::DestroyCatcher(CatcherId id)
{
    m_catcherWindows.erase(id);
}

void CGuardedBrowser::StartCatcherTimer(CatcherId id, unsigned milliseconds)
{
    Glib::signal_timeout().connect(sigc::bind(sigc::mem_fun(*this, &CGuardedBrowser::on_catcher_timer), id),
        milliseconds);
}

bool CGuardedBrowser::on_catcher_timer(CatcherId id)
{
    m_catchers.OnCatcherTimer(id);
    return false;  // one shot
}

void CGuardedBrowser::NavigateMain(const std::string& url)
{
    m_browser.Navigate(url);
}

std::string CGuardedBrowser::GetMainLocationURL()
{
    return m_browser.GetLocationURL();
}

void CGuardedBrowser::DoWaitCursor(WaitCursorStep step)
{
    wayfend::DoWaitCursor(m_state, step);
}

void CGuardedBrowser::CarryOut(const GuardEffects& effects)
{
    AnnounceRefusal(effects);
    // The guard goes back only to leave a page that is off the list: to the nearest admitted
    // page of the history, which is not always the page before.
    if (effects.goBack)
        m_leaving.Leave();
}

void CGuardedBrowser::ShowNotice(const std::string& text)
{
    m_browser.ShowNotice(text, kRefusalNoticeShownMs);
}

// --- IPageLeavingHost ---

ViewHistory CGuardedBrowser::GetHistory()
{
    return {m_browser.GetHistory(-1), m_browser.GetHistory(1)};
}

void CGuardedBrowser::GoToHistory(int offset)
{
    m_browser.GoToHistory(offset);
}

void CGuardedBrowser::ShowBlankPage()
{
    m_browser.Navigate(std::string(kAboutBlank));
}

bool CGuardedBrowser::IsPageAdmitted(std::string_view url)
{
    return !url.empty() && AdmitUrl(GetGuardContext(), url) == UrlAdmission::Allowed;
}

void CGuardedBrowser::StartPatienceTimer(unsigned milliseconds, unsigned ticket)
{
    Glib::signal_timeout().connect_once(
        sigc::bind(sigc::mem_fun(*this, &CGuardedBrowser::on_leaving_patience_over), ticket), milliseconds);
}

void CGuardedBrowser::on_leaving_patience_over(unsigned ticket)
{
    m_leaving.OnPatienceOver(ticket, GetLocationURL());
}

}  // namespace wayfend
