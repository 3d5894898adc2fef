// The main frame as start-up builds it, in the order it runs: the HTML view first, then the start
// page requested in it, then the bars, the panes, the commands and the mode indicator; its
// commands and how it routes them; and how it ends. The bars, the right pane's views and the
// indicator's placement have files of their own (MainFrameBars.cpp, MainFrameViews.cpp,
// MainFrameIndicator.cpp).
#include "frame/MainFrame.h"

#include "core/support/CommandIds.h"
#include "core/support/KioskSession.h"
#include "toolkit/DesktopHelpers.h"
#include "toolkit/HelpKey.h"
#include "toolkit/OwnWindows.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/Utf8.h"

namespace wayfend {

namespace {

constexpr int kInitialListWidth = 215;
constexpr unsigned kToolbarRefreshMs = 300;
// The frame's resource id, which F1 in it asks help for: the contents.
constexpr unsigned kFrameHelpId = 128;

}  // namespace

void CMainFrame::SetAdministrationDialogs(AdministrationDialogs dialogs)
{
    m_admin = std::move(dialogs);
}

// --- Construction, in the order start-up runs it ---

CMainFrame::CMainFrame(CProgramState& state, CWebContext& webContext, CCommandTarget* application,
    std::function<void()> startPageFailed)
    : m_state(state)
    , m_webContext(webContext)
    , m_modeIndicator(state.adminMode)
    , m_help(webContext)
    , m_startPageFailed(std::move(startPageFailed))
    , m_pApplication(application)
{
    set_title(ToDisplayText(m_state.displayName));
    set_default_size(1024, 768);
    // The HTML view comes first, so that the engine starts its processes while the rest of the
    // frame is built; it loads nothing until the start page is requested.
    ShowNewHtmlView(HtmlPage::Welcome);
}

void CMainFrame::RequestStartPage()
{
    if (!m_pHtmlView)
        return;
    m_pHtmlView->SetPage(HtmlPage::Welcome);
    m_pHtmlView->OnInitialUpdate(CProjectHtmlView::Update::AtStartUp);
    m_bStartPageUnclaimed = true;
}

void CMainFrame::BuildFrame(const std::function<TreePane(IRightPane&)>& makeTree)
{
    SetUpWindow();
    BuildBars();
    BuildPanes(makeTree);
    AddCommands();
    RouteCommandsAndHelp();
    m_modeIndicator.Show();
    FollowCommandState();
    KeepIndicatorClear();
    show_all_children();
    PrepareBrowserView();
}

void CMainFrame::SetUpWindow()
{
    // The frame, the mode indicator and every dialog carry the program's icon.
    InstallProgramIcon();
    set_icon_list(ProgramIcons());
    m_accelerators = Gtk::AccelGroup::create();
    add_accel_group(m_accelerators);
}

void CMainFrame::BuildBars()
{
    BuildMenus();
    ConnectAccelerators();
    BuildToolbar();
    BuildStatusBar();
    m_layout.pack_start(m_menuBar, Gtk::PACK_SHRINK);
    m_layout.pack_start(m_toolbar, Gtk::PACK_SHRINK);
    m_layout.pack_start(m_splitter, Gtk::PACK_EXPAND_WIDGET);
    m_layout.pack_start(m_statusRow, Gtk::PACK_SHRINK);
    add(m_layout);
}

void CMainFrame::BuildPanes(const std::function<TreePane(IRightPane&)>& makeTree)
{
    // The tree on the left; the first browser view, with a document of its own, waits hidden
    // for the first website. Its pages run in the start page's web process, which is up by the
    // time a website is chosen: the first website shows as quickly as the next, and the program
    // runs one web process, as before, once the start page's view is gone.
    m_tree = makeTree(*this);
    m_splitter.pack1(*m_tree.widget, /*resize=*/false, /*shrink=*/true);
    m_splitter.pack2(m_rightPane, /*resize=*/true, /*shrink=*/true);
    m_splitter.set_position(kInitialListWidth);
    CreateBrowserView(m_pHtmlView ? &m_pHtmlView->Browser() : nullptr);
}

void CMainFrame::RouteCommandsAndHelp()
{
    m_bRouting = true;
    // F1: the frame's own help id asks for the contents; a dialog's, for its topic.
    SetWindowHelpId(*this, kFrameHelpId);
    m_pHelpKey = std::make_unique<CHelpKey>([this](unsigned context, HelpCommand command, Gtk::Window& from) {
        m_help.ShowHelpPage(from, m_help.TopicFor(context, command));
    });
    // Every other window of the program opens over the right pane, clear of the bars and the tree.
    m_pOwnWindows = std::make_unique<COwnWindows>(*this, m_rightPane);
}

void CMainFrame::FollowCommandState()
{
    // The buttons follow their commands' state: once the program is idle after an event, and
    // every so often for what the engine changes on its own (a page loading, its history).
    signal_event_after().connect([this](GdkEvent*) { RequestToolbarUpdate(); });
    // The focus decides which view is active, and it also moves without an event of its own
    // (a chosen view takes it once the tree's click is done).
    signal_set_focus().connect([this](Gtk::Widget*) { RequestToolbarUpdate(); });
    Glib::signal_timeout().connect([this] {
        RequestToolbarUpdate();
        return true;
    }, kToolbarRefreshMs);
}

void CMainFrame::KeepIndicatorClear()
{
    // The indicator keeps clear of the controls as they come and go: the address row with the
    // browser view, the administrator's buttons with the mode.
    m_layout.signal_size_allocate().connect([this](Gtk::Allocation&) { RequestIndicatorReposition(); });
    m_rightPane.signal_size_allocate().connect([this](Gtk::Allocation&) { RequestIndicatorReposition(); });
}

CMainFrame::~CMainFrame()
{
    g_signal_handlers_disconnect_by_data(gdk_keymap_get_for_display(gdk_display_get_default()), this);
    m_toolbarUpdate.disconnect();
    m_indicatorReposition.disconnect();
    m_refusalShown.disconnect();
    m_replacedHtmlViewEnd.disconnect();
    if (m_browserViewPrepared != 0 && m_pBrowserView)
        m_pBrowserView->remove_tick_callback(m_browserViewPrepared);
    m_pHelpKey.reset();
    m_pOwnWindows.reset();
    m_bRouting = false;
    RemoveRightWidget(m_pHtmlView.get());
    RemoveRightWidget(m_pReplacedHtmlView.get());
    RemoveRightWidget(m_pBrowserView.get());
    for (const std::unique_ptr<CWFDBrowseView>& view : m_retiredBrowserViews)
        RemoveRightWidget(view.get());
}

// --- Commands ---

bool CMainFrame::RouteCommand(int id)
{
    return wayfend::RouteCommand(m_bRouting ? CommandRoute() : wayfend::CommandRoute{}, id);
}

CCmdUI CMainFrame::QueryCommand(int id)
{
    return wayfend::QueryCommand(m_bRouting ? CommandRoute() : wayfend::CommandRoute{}, id);
}

void CMainFrame::PostRouteCommand(int id)
{
    PostToTarget(*this, [this, id] { RouteCommand(id); });
}

std::vector<CCommandTarget*> CMainFrame::CommandRoute()
{
    // The tree is the active view while it has the focus; otherwise the right pane's view.
    CCommandTarget* active = m_pActiveView;
    if (m_tree.widget && m_tree.widget->is_ancestor(*this) && get_focus() && get_focus()->is_ancestor(*m_tree.widget))
        active = m_tree.commands;
    return {active, this, m_pApplication};
}

void CMainFrame::AddCommands()
{
    auto adminOnly = [this](CCmdUI& ui) { ui.enabled = m_state.adminMode; };
    auto nothing = [] {};
    AddCommand(cmd::kShowPendingUrl, [this] { ActivateRightPane(); });
    for (int command : {cmd::kTest1, cmd::kTest2, cmd::kReadIni, cmd::kWriteIni, cmd::kReadSites, cmd::kWriteSites})
        AddCommand(command, nothing);
    AddCommand(cmd::kHelpContents, [this] { WinHelp(0, HelpCommand::Contents); });
    for (int command : {cmd::kHelpFinder, cmd::kContextHelp, cmd::kHelp, cmd::kDefaultHelp})
        AddCommand(command, [this] { WinHelp(0, HelpCommand::Contents); });
    AddCommand(cmd::kToggleAdminMode, [this] { if (m_tree.toggleAdminMode) m_tree.toggleAdminMode(); });
    AddCommand(cmd::kLoadSitesList, [this] { if (m_tree.reloadSitesList) m_tree.reloadSitesList(); });
    AddCommand(cmd::kExpandAll, [this] { if (m_tree.expandAll) m_tree.expandAll(); });
    AddCommand(cmd::kCollapseAll, [this] { if (m_tree.collapseAll) m_tree.collapseAll(); });
    AddCommand(cmd::kSelectTreeRoot, [this] { if (m_tree.selectRoot) m_tree.selectRoot(); });
    AddCommand(cmd::kToggleWebsitesList, [this] { ToggleWebsitesList(); },
        [this](CCmdUI& ui) { ui.text = m_websitesList.menuCaption; });
    AddCommand(cmd::kToggleWebsitesButton, [this] { ToggleWebsitesList(); },
        [this](CCmdUI& ui) { ui.checked = m_websitesList.visible; });
    AddCommand(cmd::kFileSave, nullptr, [](CCmdUI& ui) { ui.enabled = false; });
    // The administration's dialogs, in administrator mode only.
    AddCommand(cmd::kPreferences, [this] { if (m_admin.preferences) m_admin.preferences(); }, adminOnly);
    AddCommand(cmd::kNetworkSettings, [this] { if (m_admin.networkSettings) m_admin.networkSettings(); }, adminOnly);
}

void CMainFrame::ToggleWebsitesList()
{
    if (!m_tree.widget)
        return;
    ColumnWidth column = wayfend::ToggleWebsitesList(m_websitesList, m_splitter.get_position());
    m_tree.widget->set_visible(m_websitesList.visible);
    m_tree.widget->set_size_request(column.minimum, -1);
    m_splitter.set_position(column.width);
    UpdateToolbar();
}

void CMainFrame::ShowWebsitesList()
{
    if (!m_websitesList.visible)
        ToggleWebsitesList();
}

void CMainFrame::WinHelp(unsigned context, HelpCommand command)
{
    m_help.ShowHelpPage(*this, m_help.TopicFor(context + kResourceHelpBase, command));
}

// --- Window events ---

bool CMainFrame::on_delete_event(GdkEventAny*)
{
    // In the kiosk session the window's close is File Exit's: only the administrator's (a window
    // manager's Alt+F4 ends nothing). The end of the session hides the window all the same.
    if (IsKioskSession() && !m_state.adminMode)
        return true;
    // Every dialog of the program closes first, the mode indicator with them.
    CloseThreadDialogs();
    hide();
    return true;
}

}  // namespace wayfend
