/*
 * Shows the start page in an embedded browser and lets a guard rule on what that page asks for.
 * SetupCallbacks passes browser events to m_guard and carries out its answers; the guard sees the
 * page through this view as its host. SetPage has to come before the OnInitialUpdate that is to
 * use it. m_strCurrentPage records what OnInitialUpdate or Home last chose, not where links have
 * led since, and helps decide whether printing is offered. Once retired, the view refuses its
 * page's requests before the guard is asked.
 */
#include "browse/ProjectHtmlView.h"

#include "browse/PrintPreview.h"
#include "core/support/CommandIds.h"
#include "core/guard/UnreachablePage.h"
#include "core/support/FileUtils.h"
#include "core/support/KioskSession.h"
#include "core/support/PageTargets.h"
#include "toolkit/Commands.h"
#include "toolkit/MessageBox.h"

#include <gtkmm/window.h>

namespace wayfend {

namespace {

// A mark for m_strCurrentPage while a group is chosen: it is never loaded, and IsPageShown knows
// it by the "empty" in it.
constexpr const char* kEmptyPage = "empty.htm";

// The kiosk's box goes by itself: the session can start the program again only once it ended.
void ShowStartPageFailure(const std::string& captionHead, const std::string& message)
{
    if (!IsKioskSession()) {
        ShowMessageBox(captionHead, message);
        return;
    }
    const char* asked = g_getenv("WAYFEND_KIOSK_MAX_WAIT");
    // An unset variable goes in as nullopt, because a string_view cannot be built from a null
    // pointer.
    unsigned seconds = KioskWaitSeconds(kKioskMessageSeconds, asked ? std::optional<std::string_view>(asked) : std::nullopt);
    ShowClosingMessageBox(captionHead, message, std::chrono::seconds(seconds));
}

}  // namespace

// The base class is initialised before the members, so hooks.refusal is read before hooks is moved
// into m_hooks.
CProjectHtmlView::CProjectHtmlView(CProgramState& state, CWebContext& context, HtmlViewHooks hooks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL)
    , CEngineGuardHost(state, hooks.refusal)
    , m_hooks(std::move(hooks))
    , m_browser(context)
    , m_guard(*this)
{
    pack_start(m_browser.FramedWidget(), Gtk::PACK_EXPAND_WIDGET);
    m_browser.SetRegisterAsDropTarget(false);
    m_browser.SetMessageCaptionHead(state.displayName);
    show_all_children();
    SetupCallbacks();

    // Recording the home page first makes IsPageShown true again after a group, and with it the
    // print commands can be enabled.
    AddCommand(cmd::kHome, [this] {
        m_strCurrentPage = m_state.homePage;
        Navigate(m_state.homePage);
    });
    AddCommand(cmd::kFilePrint,
        [this] { PrintPage(m_state, m_browser, dynamic_cast<Gtk::Window*>(get_toplevel())); },
        [this](CCmdUI& ui) { ui.enabled = PrintAllowed(); });
    AddCommand(cmd::kFilePrintPreview, [this] { ShowPrintPreview(m_state, m_browser); },
        [this](CCmdUI& ui) { ui.enabled = PrintAllowed(); });
}

CProjectHtmlView::~CProjectHtmlView() = default;

void CProjectHtmlView::SetupCallbacks()
{
    m_browser.BeforeNavigate2.connect([this](const std::string& url, bool& cancel) {
        // Cancelled before the guard is asked, so no refusal is announced for a page already out
        // of sight.
        if (m_bRetired) {
            cancel = true;
            return;
        }
        NavigationDecision decision = m_guard.OnBeforeNavigate2(url);
        if (decision.cancelled)
            cancel = true;
        // The view's guard never leaves its page: the sound and the refusal are all it asks.
        AnnounceRefusal(decision);
    });
    m_browser.NavigateError.connect(sigc::mem_fun(*this, &CProjectHtmlView::on_navigate_error));
    // A page that cannot be reached, or that the server answered with an error status, gets a
    // page of ours, which links nowhere; Home goes back to the start page.
    m_browser.ErrorPage.connect([this](const NavigationFailure& failure) -> std::string {
        if (m_bRetired)
            return {};
        const GuardContext context = GetGuardContext();
        return UnreachablePageHtml(UnreachableSiteName(context.sites, context.fileUrls, failure.url),
            UnreachableReason(failure));
    });
    m_browser.DocumentComplete.connect([this](const std::string&) { m_guard.OnDocumentComplete(); });
    // This view opens no windows at all: a page's new window is simply not made.
    m_browser.NewWindow2.connect([]() -> CWebBrowser2* { return nullptr; });
    m_browser.PrintRequested.connect([this]() -> bool {
        if (m_bRetired)
            return true;
        // A group's mark leaves the engine's last page loaded, so the guard is told whether a page
        // counts as shown.
        PageShown shown = IsPageShown() ? PageShown::Yes : PageShown::No;
        PageRequestDecision decision = m_guard.OnPageRequest(PageRequest::Print, shown);
        // Set for each print request, since the administrator mode may have changed since the last
        // one.
        if (!decision.refused)
            m_browser.SetPrintTargets(PrintTargetsNow(m_state));
        return CarryOut(decision);
    });
    m_browser.ContextMenu.connect([this] {
        return m_bRetired || CarryOut(m_guard.OnPageRequest(PageRequest::ContextMenu, PageShown::Yes));
    });
    m_browser.FileChooser.connect([this] {
        return m_bRetired || CarryOut(m_guard.OnPageRequest(PageRequest::FileChooser, PageShown::Yes));
    });
    // Connected ahead of the widget's own handler, so that returning true keeps the press from the
    // page.
    m_browser.Widget().signal_button_press_event().connect(sigc::mem_fun(*this, &CProjectHtmlView::on_button_press),
        /*after=*/false);
}

void CProjectHtmlView::on_grab_focus()
{
    m_browser.Widget().grab_focus();
}

bool CProjectHtmlView::IsPageShown() const
{
    return !m_strCurrentPage.empty() && m_strCurrentPage.find("empty") == std::string::npos;
}

bool CProjectHtmlView::PrintAllowed() const
{
    return PrintingAllowed(m_state.settings) && IsPageShown();
}

void CProjectHtmlView::OnInitialUpdate(Update when)
{
    // Nothing is navigated for a group. The mark also differs from the welcome page's name, so
    // choosing the root again loads that page anew.
    if (m_page != HtmlPage::Welcome) {
        m_strCurrentPage = kEmptyPage;
        return;
    }
    const std::string& name = m_state.settings.welcomeUrl;
    // The page already chosen is not loaded again, so links followed from it stay on screen.
    if (name == m_strCurrentPage)
        return;
    PageTarget page = ResolvePageTarget(name, GetResourcePath());
    m_strCurrentPage = name;
    m_state.homePage = page.isWebAddress ? page.target : ToLoadableUrl(page);
    if (m_state.sitesList)
        m_state.sitesList->AdmitExtraUrl(m_state.homePage);
    // A missing file skips only the load: the home page is already set, and the caption still
    // follows. A web address is not checked here; its failure arrives in on_navigate_error.
    if (page.isWebAddress || FileExists(page.target)) {
        // Told before Navigate, so that the guard knows the coming load as the first one when it
        // judges a failure.
        if (when == Update::AtStartUp)
            m_guard.BeginStartPageFirstLoad();
        Navigate(m_state.homePage);
    }
    if (m_hooks.setCaption)
        m_hooks.setCaption(m_state.displayName);
}

void CProjectHtmlView::JudgePageAgain()
{
    if (!IsPageShown() || m_guard.KeepsPageOnScreen())
        return;
    // Without this, OnInitialUpdate would find the welcome page's name unchanged and return
    // without loading it.
    m_strCurrentPage.clear();
    OnInitialUpdate();
}

bool CProjectHtmlView::on_button_press(GdkEventButton* event)
{
    // GDK reports a double click as two presses followed by GDK_2BUTTON_PRESS, so a right double
    // click reaches the guard as RightPress twice, then RightDoubleClick. Other events keep the
    // default kind.
    MouseInput input;
    if (event->type == GDK_BUTTON_PRESS && event->button == 1)
        input.kind = MouseKind::LeftPress;
    else if (event->type == GDK_BUTTON_PRESS && event->button == 3)
        input.kind = MouseKind::RightPress;
    else if (event->type == GDK_2BUTTON_PRESS && event->button == 3)
        input.kind = MouseKind::RightDoubleClick;
    return m_guard.OnMouseInput(input) == InputVerdict::Swallow;
}

void CProjectHtmlView::on_navigate_error(const NavigationFailure& failure)
{
    if (m_bRetired)
        return;
    Restart restart = IsKioskSession() ? Restart::BySession : Restart::ByUser;
    NavigateErrorDecision decision = m_guard.OnNavigateError(failure, restart);
    if (!decision.endProgramMessage || m_bClosing)
        return;
    // Set before the box is posted, so a further failure while it waits or is open brings no
    // second box.
    m_bClosing = true;
    // The box runs after the engine's event has returned; the view may go while it is open.
    PostToTarget(*this, [captionHead = m_state.displayName, message = *decision.endProgramMessage,
                            endProgram = m_hooks.startPageFailed] {
        ShowStartPageFailure(captionHead, message);
        if (endProgram)
            endProgram();
    });
}

// --- IGuardHost ---

std::string CProjectHtmlView::GetLocationURL()
{
    // The guard judges the page on screen, not the one a load is still fetching.
    return m_browser.GetCommittedURL();
}

void CProjectHtmlView::Navigate(const std::string& url)
{
    m_browser.Navigate(url);
}

void CProjectHtmlView::ShowAddress(const std::string&)
{
}

void CProjectHtmlView::ShowNotice(const std::string& text)
{
    m_browser.ShowNotice(text, kRefusalNoticeShownMs);
}

}  // namespace wayfend
