#include "frame/MainFrame.h"

#include "browse/BrowseGlobals.h"
#include "browse/EngineGuardHost.h"
#include "core/settings/AppSettings.h"
#include "core/support/CommandIds.h"
#include "core/support/KioskSession.h"
#include "core/support/Translation.h"
#include "frame/FrameCommands.h"
#include "frame/HelpWindow.h"
#include "toolkit/DesktopHelpers.h"
#include "toolkit/HelpKey.h"
#include "toolkit/KeyboardFocus.h"
#include "toolkit/OwnWindows.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/Utf8.h"
#include "toolkit/WaitCursor.h"

#include <gtkmm/accellabel.h>
#include <gtkmm/checkmenuitem.h>
#include <gtkmm/image.h>
#include <gtkmm/menu.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/separatortoolitem.h>
#include <gtkmm/settings.h>

#include <cstring>

namespace wayfend {

bool g_bRecreateBrowserView = false;

namespace {

constexpr int kInitialListWidth = 215;
constexpr unsigned kToolbarRefreshMs = 300;
// The frame's resource id, which F1 in it asks help for: the contents.
constexpr unsigned kFrameHelpId = 128;
// How long the status bar names a refused website.
constexpr unsigned kRefusalShownMs = 5000;
unsigned g_nCurrentHelpContext = 0;

// "&File" to "_File": the toolkit's mnemonic mark; a tab starts the accelerator text.
std::string MenuLabel(const char* label)
{
    std::string text;
    for (const char* c = label; *c && *c != '\t'; ++c) {
        if (*c == '_')
            text += "__";
        else
            text += *c == '&' ? '_' : *c;
    }
    return text;
}

// An entry whose text names its keys after a tab ("&Print...\tCtrl+P") shows them at its right
// edge, as the toolkit draws the keys of its accelerators; the keys are the command's first
// accelerator. The entry only shows them: the accelerator table runs the command.
void ShowAcceleratorText(Gtk::MenuItem& item, const MenuEntry& entry)
{
    if (!std::strchr(entry.label, '\t'))
        return;
    auto* label = dynamic_cast<Gtk::AccelLabel*>(item.get_child());
    if (!label)
        return;
    for (const Accelerator& accelerator : FrameAccelerators()) {
        if (accelerator.command == entry.command) {
            label->set_accel(accelerator.key, static_cast<Gdk::ModifierType>(accelerator.modifiers));
            return;
        }
    }
}

}  // namespace

void CMainFrame::SetAdministrationDialogs(AdministrationDialogs dialogs)
{
    m_admin = std::move(dialogs);
}

void CMainFrame::SetCurrentHelpContext(unsigned context)
{
    g_nCurrentHelpContext = context;
}

CMainFrame::CMainFrame(CProgramState& state, CCommandTarget* application)
    : m_state(state)
    , m_pApplication(application)
{
    set_title(ToDisplayText(displayName));
    set_default_size(1024, 768);
    // The HTML view comes first, so that the engine starts its processes while the rest of the
    // frame is built; it loads nothing until the start page is requested.
    CProjectHtmlView::SetFrameHooks([this](const std::string& caption) { set_title(ToDisplayText(caption)); });
    SetRefusalListener([this](const std::string& hostKey) { ShowRefusal(hostKey); });
    m_pHtmlView = std::make_unique<CProjectHtmlView>();
    SetRightWidget(m_pHtmlView.get());
    m_pActiveView = m_pHtmlView.get();
}

void CMainFrame::RequestStartPage()
{
    g_nHtmlPageSelector = kHtmlWelcomePage;
    if (!m_pHtmlView)
        return;
    m_pHtmlView->OnInitialUpdate(CProjectHtmlView::Update::AtStartUp);
    m_bStartPageUnclaimed = true;
}

void CMainFrame::BuildFrame(const std::function<TreePane(IRightPane&)>& makeTree, ModeIndicatorHooks indicator)
{
    m_indicator = std::move(indicator);
    // The frame, the mode indicator and every dialog carry the program's icon.
    InstallProgramIcon();
    set_icon_list(ProgramIcons());
    m_accelerators = Gtk::AccelGroup::create();
    add_accel_group(m_accelerators);

    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    m_layout.pack_start(m_menuBar, Gtk::PACK_SHRINK);
    m_layout.pack_start(m_toolbar, Gtk::PACK_SHRINK);
    m_layout.pack_start(m_splitter, Gtk::PACK_EXPAND_WIDGET);
    m_layout.pack_start(m_statusRow, Gtk::PACK_SHRINK);
    add(m_layout);

    // The panes: the tree on the left; the first browser view, with a document of its own,
    // waits hidden for the first website. Its pages run in the start page's web process, which
    // is up by the time a website is chosen: the first website shows as quickly as the next,
    // and the program runs one web process, as before, once the start page's view is gone.
    m_tree = makeTree(*this);
    m_splitter.pack1(*m_tree.widget, /*resize=*/false, /*shrink=*/true);
    m_splitter.pack2(m_rightPane, /*resize=*/true, /*shrink=*/true);
    m_splitter.set_position(kInitialListWidth);
    m_pBrowseDoc = std::make_unique<CWFDBrowseDoc>();
    m_pBrowseDoc->SetCaptionSink([this](const std::string& caption) { set_title(ToDisplayText(caption)); });
    m_pBrowseDoc->SetTreeView(m_tree.rebuildTree);
    m_pBrowserView = std::make_unique<CWFDBrowseView>(m_pBrowseDoc.get(),
        m_pHtmlView ? &m_pHtmlView->Browser() : nullptr);

    AddCommands();
    SetCommandRoute([this] { return CommandRoute(); });
    // F1: the frame's own help id asks for the contents; a dialog's, for its topic.
    SetWindowHelpId(*this, kFrameHelpId);
    SetHelpRequestHandler([this](unsigned context, HelpCommand command, Gtk::Window& from) {
        ShowHelpPage(from, MapHelpRequest(context, static_cast<int>(command), g_nCurrentHelpContext));
    });
    // Every other window of the program opens over the right pane, clear of the bars and the tree.
    SetOwnWindowsFrame(this, &m_rightPane);
    m_minimumClickInterval = static_cast<gint64>(Gtk::Settings::get_default()->property_gtk_double_click_time() * 1.5) * 1000;
    if (m_indicator.showOrCreate)
        m_indicator.showOrCreate();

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
    // The indicator keeps clear of the controls as they come and go: the address row with the
    // browser view, the administrator's buttons with the mode.
    m_layout.signal_size_allocate().connect([this](Gtk::Allocation&) { RequestIndicatorReposition(); });
    m_rightPane.signal_size_allocate().connect([this](Gtk::Allocation&) { RequestIndicatorReposition(); });
    show_all_children();
}

CMainFrame::~CMainFrame()
{
    g_signal_handlers_disconnect_by_data(gdk_keymap_get_for_display(gdk_display_get_default()), this);
    m_toolbarUpdate.disconnect();
    m_indicatorReposition.disconnect();
    m_refusalShown.disconnect();
    SetRefusalListener(nullptr);
    SetHelpRequestHandler(nullptr);
    SetOwnWindowsFrame(nullptr, nullptr);
    SetCommandRoute(nullptr);
    CProjectHtmlView::SetFrameHooks(nullptr);
    RemoveRightWidget(m_pHtmlView.get());
    RemoveRightWidget(m_pBrowserView.get());
    for (const std::unique_ptr<CWFDBrowseView>& view : m_retiredBrowserViews)
        RemoveRightWidget(view.get());
}

std::vector<CCommandTarget*> CMainFrame::CommandRoute()
{
    // The tree is the active view while it has the focus; otherwise the right pane's view.
    CCommandTarget* active = m_pActiveView;
    if (m_tree.widget && m_tree.widget->is_ancestor(*this) && get_focus() && get_focus()->is_ancestor(*m_tree.widget))
        active = m_tree.commands;
    return {active, this, m_pApplication};
}

// --- Bars ---

void CMainFrame::BuildMenus()
{
    for (const Menu& menu : FrameMenus()) {
        if (menu.debugOnly && debugLevel <= 0)
            continue;
        auto top = std::make_unique<Gtk::MenuItem>(MenuLabel(_(menu.label)), /*mnemonic=*/true);
        auto* submenu = Gtk::manage(new Gtk::Menu());
        submenu->set_accel_group(m_accelerators);
        for (const MenuEntry& entry : menu.entries) {
            if (entry.command == 0) {
                submenu->append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
                continue;
            }
            // The list button's entry shows its check mark while the list is visible.
            Gtk::MenuItem* item = entry.command == cmd::kToggleWebsitesButton
                ? Gtk::manage(new Gtk::CheckMenuItem(MenuLabel(_(entry.label)), /*mnemonic=*/true))
                : Gtk::manage(new Gtk::MenuItem(MenuLabel(_(entry.label)), /*mnemonic=*/true));
            ShowAcceleratorText(*item, entry);
            int command = entry.command;
            item->signal_activate().connect([this, command] {
                // Setting a check mark activates the entry too; only the user's choice runs it.
                if (!m_bUpdatingMenu)
                    RouteCommand(command);
            });
            item->signal_select().connect([this, command] { ShowPrompt(command); });
            item->signal_deselect().connect([this] { ShowPrompt(0); });
            submenu->append(*item);
            m_menuItems.emplace_back(item, command);
        }
        // Entries follow their commands' state when the menu opens.
        submenu->signal_show().connect([this, submenu] { UpdateMenu(*submenu); });
        top->set_submenu(*submenu);
        m_menuBar.append(*top);
        m_barItems.push_back(std::move(top));
    }
    for (const Accelerator& accelerator : FrameAccelerators()) {
        // The table lives as long as the program: its entries can be the closures' data.
        GClosure* closure = g_cclosure_new(G_CALLBACK(+[](GtkAccelGroup*, GObject*, guint, GdkModifierType,
                                                          gpointer data) -> gboolean {
            const auto* key = static_cast<const Accelerator*>(data);
            if (key->whenGreyed == WhenGreyed::PassOn && !QueryCommand(key->command).enabled)
                return FALSE;
            return RouteCommand(key->command);
        }), const_cast<Accelerator*>(&accelerator), nullptr);
        gtk_accel_group_connect(m_accelerators->gobj(), accelerator.key, accelerator.modifiers, GTK_ACCEL_VISIBLE,
            closure);
    }
}

void CMainFrame::UpdateMenu(Gtk::Menu&)
{
    m_bUpdatingMenu = true;
    for (auto& [item, command] : m_menuItems) {
        CCmdUI ui = QueryCommand(command);
        item->set_sensitive(ui.enabled);
        // A text the command gives in place of the entry's own keeps a mnemonic: its first letter.
        if (ui.text)
            item->set_label("_" + MenuLabel(_(ui.text->c_str())));
        if (auto* check = dynamic_cast<Gtk::CheckMenuItem*>(item))
            check->set_active(ui.checked);
    }
    m_bUpdatingMenu = false;
}

void CMainFrame::BuildToolbar()
{
    LetTabReachEveryItem(m_toolbar);
    m_toolbar.set_toolbar_style(Gtk::TOOLBAR_ICONS);
    m_toolbar.set_icon_size(Gtk::ICON_SIZE_LARGE_TOOLBAR);  // 24 pixels
    for (const MenuEntry& entry : ToolbarButtons()) {
        if (entry.command == 0) {
            auto separator = std::make_unique<Gtk::SeparatorToolItem>();
            m_toolbar.append(*separator);
            m_barItems.push_back(std::move(separator));
            continue;
        }
        std::unique_ptr<Gtk::ToolButton> button;
        if (entry.command == cmd::kToggleWebsitesButton)
            button = std::make_unique<Gtk::ToggleToolButton>();
        else
            button = std::make_unique<Gtk::ToolButton>();
        button->set_icon_name(entry.iconName);
        button->set_label(_(entry.label));
        button->set_tooltip_text(CommandTooltip(entry.command));
        int command = entry.command;
        button->signal_clicked().connect([this, command] { OnToolbarClicked(command); });
        // Every button takes the focus from the keyboard (Tab), never from a click, which
        // leaves the focus, and with it the active view, where it was.
        if (Gtk::Widget* inner = button->get_child()) {
            inner->set_can_focus(true);
            inner->set_focus_on_click(false);
        }
        ShowPromptWhileHovered(*button, command);
        m_toolbar.append(*button);
        m_toolButtons[command] = button.get();
        m_barItems.push_back(std::move(button));
    }
}

void CMainFrame::OnToolbarClicked(int command)
{
    if (m_bUpdatingToolbar)
        return;
    // Too-rapid clicks (a double click among them) are dropped.
    gint64 now = g_get_monotonic_time();
    if (m_lastToolbarClick != 0 && now - m_lastToolbarClick < m_minimumClickInterval) {
        UpdateToolbar();
        return;
    }
    m_lastToolbarClick = now;
    RouteCommand(command);
    UpdateToolbar();
}

void CMainFrame::RequestToolbarUpdate()
{
    if (m_toolbarUpdate.connected())
        return;
    m_toolbarUpdate = Glib::signal_idle().connect([this] {
        UpdateToolbar();
        return false;
    });
}

void CMainFrame::UpdateToolbar()
{
    m_bUpdatingToolbar = true;
    for (auto& [command, button] : m_toolButtons) {
        CCmdUI ui = QueryCommand(command);
        button->set_sensitive(ui.enabled);
        if (auto* toggle = dynamic_cast<Gtk::ToggleToolButton*>(button))
            toggle->set_active(ui.checked);
    }
    // Set only when it changes: every setting makes the toolkit query the tooltip under the
    // pointer again and start its delay anew, and this runs whenever the program goes idle, so
    // no tooltip of the window would ever appear.
    // (A tool item keeps its tooltip on the button inside it.)
    if (auto it = m_toolButtons.find(cmd::kToggleWebsitesButton); it != m_toolButtons.end()) {
        Gtk::Widget* button = it->second->get_child();
        const Glib::ustring tooltip = _(m_websitesList.tooltip.c_str());
        if (!button || button->get_tooltip_text() != tooltip)
            it->second->set_tooltip_text(tooltip);
    }
    m_bUpdatingToolbar = false;
}

void CMainFrame::BuildStatusBar()
{
    ShowStatus();
    m_statusRow.pack_start(m_statusBar, Gtk::PACK_EXPAND_WIDGET);
    for (Gtk::Label* indicator : {&m_capsIndicator, &m_numIndicator, &m_scrollIndicator}) {
        indicator->set_width_chars(5);
        m_statusRow.pack_start(*indicator, Gtk::PACK_SHRINK);
    }
    g_signal_connect(gdk_keymap_get_for_display(gdk_display_get_default()), "state-changed",
        G_CALLBACK(+[](GdkKeymap*, gpointer frame) { static_cast<CMainFrame*>(frame)->UpdateKeyIndicators(); }), this);
    UpdateKeyIndicators();
}

void CMainFrame::ShowStatus()
{
    m_statusBar.remove_all_messages();
    m_statusBar.push(ToDisplayText(m_statusLine.Text()));
}

void CMainFrame::ShowPrompt(int command)
{
    if (command != 0)
        m_statusLine.SetPrompt(CommandPrompt(command));
    else
        m_statusLine.ClearPrompt();
    ShowStatus();
}

void CMainFrame::ShowPromptWhileHovered(Gtk::ToolButton& button, int command)
{
    // The tool button's own button gets the pointer's crossings.
    Gtk::Widget* target = button.get_child();
    if (!target)
        return;
    target->signal_enter_notify_event().connect([this, command](GdkEventCrossing*) {
        ShowPrompt(command);
        return false;
    });
    target->signal_leave_notify_event().connect([this](GdkEventCrossing*) {
        ShowPrompt(0);
        return false;
    });
}

void CMainFrame::ShowRefusal(const std::string& hostKey)
{
    // Without a sound device the status bar is all that tells a refused link from a dead one.
    m_statusLine.SetRefusal(RefusalStatusText(hostKey));
    ShowStatus();
    m_refusalShown.disconnect();
    m_refusalShown = Glib::signal_timeout().connect([this] {
        m_statusLine.ClearRefusal();
        ShowStatus();
        return false;
    }, kRefusalShownMs);
}

void CMainFrame::UpdateKeyIndicators()
{
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    m_capsIndicator.set_text(gdk_keymap_get_caps_lock_state(keymap) ? _("CAP") : "");
    m_numIndicator.set_text(gdk_keymap_get_num_lock_state(keymap) ? _("NUM") : "");
    m_scrollIndicator.set_text(gdk_keymap_get_scroll_lock_state(keymap) ? _("SCRL") : "");
}

// --- Commands ---

void CMainFrame::AddCommands()
{
    auto adminOnly = [](CCmdUI& ui) { ui.enabled = g_bAdminMode; };
    auto nothing = [] {};
    AddCommand(cmd::kShowPendingUrl, [this] { ActivateRightPane(); });
    AddCommand(cmd::kStatusTextChanged, [this] {
        m_statusLine.SetPageText(g_strStatusText);
        ShowStatus();
    });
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
    ShowHelpPage(*this, MapHelpRequest(context + kResourceHelpBase, static_cast<int>(command), g_nCurrentHelpContext));
}

// --- Right-pane views ---

void CMainFrame::SetRightWidget(Gtk::Widget* widget)
{
    m_pRightWidget = widget;
    if (!widget)
        return;
    if (widget->get_parent() != &m_rightPane)
        m_rightPane.add(*widget);
    widget->show();
    m_rightPane.set_visible_child(*widget);
}

void CMainFrame::RemoveRightWidget(Gtk::Widget* widget)
{
    if (!widget)
        return;
    if (m_pRightWidget == widget)
        m_pRightWidget = nullptr;
    if (widget->get_parent() == &m_rightPane)
        m_rightPane.remove(*widget);
}

void CMainFrame::RetireRightView()
{
    if (m_pRightWidget && m_pBrowserView && m_pRightWidget == m_pBrowserView.get() && !g_bRecreateBrowserView) {
        // Parked: hidden in its place in the pane, with its history. A hidden view is one the
        // pane's stack never shows by itself.
        m_pBrowserView->hide();
        m_pRightWidget = nullptr;
        m_pActiveView = nullptr;
        return;
    }
    if (m_tree.setSelectionEnabled)
        m_tree.setSelectionEnabled(false);
    if (m_tree.widget)
        m_tree.widget->grab_focus();
    m_pActiveView = nullptr;
    if (m_pHtmlView) {
        RemoveRightWidget(m_pHtmlView.get());
        m_pHtmlView.reset();
    }
    if (m_pBrowserView && g_bRecreateBrowserView) {
        // Destroyed once the current handler has returned: its own signals may be running.
        RemoveRightWidget(m_pBrowserView.get());
        m_retiredBrowserViews.push_back(std::move(m_pBrowserView));
        PostToTarget(*this, [this] { m_retiredBrowserViews.clear(); });
    }
    m_pRightWidget = nullptr;
    if (m_tree.setSelectionEnabled)
        m_tree.setSelectionEnabled(true);
}

bool CMainFrame::ReplaceRightView(RightView view)
{
    // The tree's first choice of its root finds the start page already requested at start-up:
    // the view that shows it stays, instead of a new one loading the same page again.
    bool claimsStartPage = m_bStartPageUnclaimed && view == RightView::Html &&
        g_nHtmlPageSelector == kHtmlWelcomePage && m_pHtmlView && m_pRightWidget == m_pHtmlView.get();
    m_bStartPageUnclaimed = false;
    if (claimsStartPage) {
        m_pActiveView = m_pHtmlView.get();
        set_title(ToDisplayText(displayName));
        PostCommand(*this, cmd::kShowPendingUrl);
        return true;
    }
    DoWaitCursor(WaitCursorStep::Begin);
    if (view == RightView::Browser && !g_bRecreateBrowserView && m_pBrowserView) {
        // A browser view on screen stays there as it is: hidden and shown again, its page
        // would be told that it went out of sight and came back.
        if (m_pRightWidget != m_pBrowserView.get())
            RetireRightView();
        SetRightWidget(m_pBrowserView.get());
        m_pActiveView = m_pBrowserView.get();
        PostCommand(*m_pBrowserView, cmd::kShowPendingUrl);
        // The focus moves once the current handler has returned: a click in the tree that
        // chose the website gives the tree the focus when it is done, which would leave the
        // tree the active view and every browse command greyed.
        CWFDBrowseView* view = m_pBrowserView.get();
        PostToTarget(*view, [view] { view->grab_focus(); });
        DoWaitCursor(WaitCursorStep::End);
        return true;
    }
    RetireRightView();
    if (view == RightView::Browser) {
        m_pBrowseDoc = std::make_unique<CWFDBrowseDoc>();
        m_pBrowseDoc->SetCaptionSink([this](const std::string& caption) { set_title(ToDisplayText(caption)); });
        m_pBrowseDoc->SetTreeView(m_tree.rebuildTree);
        m_pBrowserView = std::make_unique<CWFDBrowseView>(m_pBrowseDoc.get());
        SetRightWidget(m_pBrowserView.get());
        m_pActiveView = m_pBrowserView.get();
        g_bRecreateBrowserView = false;
    } else {
        m_pHtmlView = std::make_unique<CProjectHtmlView>();
        SetRightWidget(m_pHtmlView.get());
        m_pActiveView = m_pHtmlView.get();
        m_pHtmlView->OnInitialUpdate();
    }
    PostCommand(*this, cmd::kShowPendingUrl);
    DoWaitCursor(WaitCursorStep::End);
    return true;
}

void CMainFrame::JudgePagesAgain()
{
    // A parked view shows nothing; the browser view opens the chosen website when it is shown
    // again, and the HTML view is made anew.
    if (m_pHtmlView && m_pRightWidget == m_pHtmlView.get())
        m_pHtmlView->JudgePageAgain();
    if (m_pBrowserView && m_pRightWidget == m_pBrowserView.get())
        m_pBrowserView->GuardedBrowser().JudgePageAgain();
}

void CMainFrame::ActivateRightPane()
{
    if (!m_pRightWidget)
        return;
    m_pRightWidget->grab_focus();
    if (m_pActiveView)
        PostCommand(*m_pActiveView, cmd::kShowPendingUrl);
}

// --- Window events ---

bool CMainFrame::on_delete_event(GdkEventAny*)
{
    // In the kiosk session the window's close is File Exit's: only the administrator's (a window
    // manager's Alt+F4 ends nothing). The end of the session hides the window all the same.
    if (IsKioskSession() && !g_bAdminMode)
        return true;
    // Every dialog of the program closes first, the mode indicator with them.
    CloseThreadDialogs();
    hide();
    return true;
}

bool CMainFrame::on_configure_event(GdkEventConfigure* event)
{
    bool handled = Gtk::Window::on_configure_event(event);
    RepositionIndicator(is_active());
    return handled;
}

bool CMainFrame::on_focus_in_event(GdkEventFocus* event)
{
    bool handled = Gtk::Window::on_focus_in_event(event);
    RepositionIndicator(true);
    return handled;
}

bool CMainFrame::on_focus_out_event(GdkEventFocus* event)
{
    bool handled = Gtk::Window::on_focus_out_event(event);
    // The indicator shows only while the program is the active application. Whether the focus
    // went to another window of the program is known only once that window has had its own
    // focus event, which the toolkit handles before the program goes idle.
    PostToTarget(*this, [this] {
        if (!IsProgramActive())
            RepositionIndicator(false);
    });
    return handled;
}

bool CMainFrame::IsProgramActive()
{
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (window->is_active())
            return true;
    }
    return false;
}

void CMainFrame::RepositionIndicator(bool visible)
{
    if (!m_indicator.reposition)
        return;
    Glib::RefPtr<Gdk::Window> window = get_window();
    if (!visible || !window) {
        m_indicator.reposition(ScreenRect{}, FrameLayout{});
        return;
    }
    // The frame with the window manager's title bar and borders, where there is one.
    Gdk::Rectangle frame;
    window->get_frame_extents(frame);
    m_indicator.reposition(ScreenRect{frame.get_x(), frame.get_y(), frame.get_x() + frame.get_width(),
                               frame.get_y() + frame.get_height()},
        ControlsLayout());
}

void CMainFrame::RequestIndicatorReposition()
{
    if (m_indicatorReposition.connected())
        return;
    m_indicatorReposition = Glib::signal_idle().connect([this] {
        if (IsProgramActive())
            RepositionIndicator(true);
        return false;
    });
}

namespace {

// The widgets a user clicks or types into; the page itself and the tree are not among them (the
// indicator floats over the page's corner, the tree lies at the other side).
bool IsControl(GtkWidget* widget)
{
    return GTK_IS_BUTTON(widget) || GTK_IS_ENTRY(widget) || GTK_IS_COMBO_BOX(widget) ||
        (GTK_IS_MENU_ITEM(widget) && GTK_IS_MENU_BAR(gtk_widget_get_parent(widget))) ||
        (GTK_IS_TOOL_ITEM(widget) && !GTK_IS_SEPARATOR_TOOL_ITEM(widget));
}

void CollectControls(GtkWidget* widget, GtkWidget* toplevel, int originX, int originY,
    std::vector<ScreenRect>& controls)
{
    if (!gtk_widget_is_drawable(widget) || GTK_IS_TREE_VIEW(widget))
        return;
    if (IsControl(widget)) {
        int x = 0, y = 0;
        if (gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &x, &y)) {
            controls.push_back(ScreenRect{originX + x, originY + y, originX + x + gtk_widget_get_allocated_width(widget),
                originY + y + gtk_widget_get_allocated_height(widget)});
        }
        return;
    }
    if (!GTK_IS_CONTAINER(widget))
        return;
    g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child; child = child->next)
        CollectControls(GTK_WIDGET(child->data), toplevel, originX, originY, controls);
}

}  // namespace

FrameLayout CMainFrame::ControlsLayout()
{
    FrameLayout layout;
    Glib::RefPtr<Gdk::Window> window = get_window();
    if (!window)
        return layout;
    int x = 0, y = 0;
    window->get_origin(x, y);
    layout.clientArea = ScreenRect{x, y, x + get_allocated_width(), y + get_allocated_height()};
    CollectControls(GTK_WIDGET(m_layout.gobj()), GTK_WIDGET(gobj()), x, y, layout.controls);
    return layout;
}

}  // namespace wayfend
