// CMainFrame: the program's one main window. Menu bar, toolbar, status bar, and a splitter with
// the sites tree on the left and, on the right, either the HTML view (the tree's root and
// groups) or the browser view (a website). The browser view is parked, not destroyed, while
// the HTML view is shown, so its history survives; it is built anew after the administrator
// mode changed. The right pane is a stack that holds both views in place and shows one: a view
// is never taken out of its pane and put back (the engine keeps memory of every web view that
// changes its parent, about 10 MiB a time).
#pragma once

#include "browse/ProjectHtmlView.h"
#include "browse/WFDBrowseDoc.h"
#include "browse/WFDBrowseView.h"
#include "core/frame/FrameLogic.h"
#include "frame/HelpWindow.h"
#include "frame/ModeIndicator.h"
#include "frame/RightPane.h"
#include "core/frame/ModeIndicatorPlacement.h"
#include "core/state/ProgramState.h"
#include "engine/WebContext.h"
#include "toolkit/Commands.h"
#include "toolkit/HelpKey.h"
#include "toolkit/OwnWindows.h"

#include <gtkmm/accelgroup.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menubar.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/paned.h>
#include <gtkmm/stack.h>
#include <gtkmm/statusbar.h>
#include <gtkmm/toggletoolbutton.h>
#include <gtkmm/toolbar.h>
#include <gtkmm/window.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace wayfend {

// What the frame needs of the sites tree, which the application supplies.
struct TreePane {
    Gtk::Widget* widget = nullptr;
    CCommandTarget* commands = nullptr;
    std::function<int()> rebuildTree;  // empties and refills it; the refill's result
    std::function<void()> selectRoot;
    std::function<void()> expandAll;
    std::function<void()> collapseAll;
    std::function<void()> reloadSitesList;
    std::function<void()> toggleAdminMode;
    std::function<void(bool)> setSelectionEnabled;
};

// The administration's dialogs that the frame's commands open.
struct AdministrationDialogs {
    std::function<void()> preferences;
    std::function<void()> networkSettings;
    // The browser view's Capture: the website dialog for the page's title and address.
    std::function<void(const std::string& title, const std::string& url)> captureWebsite;
};

class CMainFrame : public Gtk::Window, public CCommandTarget, public IRightPane {
public:
    void UpdateKeyIndicators();

    // Start-up builds the frame in three steps, so that the start page loads while the rest is
    // built: the frame holds first only the HTML view, whose engine starts but loads nothing;
    // then the start page is requested in it; then the bars, the panes and the commands follow.
    // `startPageFailed` ends the program after the start page failed at start-up.
    CMainFrame(CProgramState& state, CWebContext& webContext, CCommandTarget* application,
        std::function<void()> startPageFailed);
    void RequestStartPage();
    void BuildFrame(const std::function<TreePane(IRightPane&)>& makeTree);
    ~CMainFrame() override;

    bool ReplaceRightView(RightView view, const std::string& website = {}) override;
    CWFDBrowseView* BrowserView() override { return m_pBrowserView.get(); }
    void MarkBrowserViewForRecreation() override;
    // What admission goes by changed: the view on screen judges its page again.
    void JudgePagesAgain();
    CWFDBrowseDoc& Document() { return *m_pBrowseDoc; }
    // The program's state, which the application owns.
    CProgramState& State() { return m_state; }
    // The help page for a request, shown in the help window.
    void WinHelp(unsigned context, HelpCommand command);
    // The help window, and the topic of the dialog open now.
    CProgramHelp& Help() { return m_help; }
    // The mode indicator over the frame's corner.
    CModeIndicator& ModeIndicator() { return m_modeIndicator; }

    void SetAdministrationDialogs(AdministrationDialogs dialogs);
    // Shows the websites list again when a user hid it, as every start shows it (the idle reset).
    void ShowWebsitesList();

    // Commands on the frame's route: the active view, the frame, the application. None goes
    // anywhere before the frame is built or once it is going.
    bool RouteCommand(int id);
    CCmdUI QueryCommand(int id);
    // The same, once the current handler has returned, unless the frame is gone by then.
    void PostRouteCommand(int id);

protected:
    bool on_delete_event(GdkEventAny* event) override;
    bool on_configure_event(GdkEventConfigure* event) override;
    bool on_focus_in_event(GdkEventFocus* event) override;
    bool on_focus_out_event(GdkEventFocus* event) override;

private:
    // The frame's building, stage by stage (MainFrame.cpp).
    void SetUpWindow();
    void BuildBars();
    void BuildPanes(const std::function<TreePane(IRightPane&)>& makeTree);
    void RouteCommandsAndHelp();
    void FollowCommandState();
    void KeepIndicatorClear();

    // The bars (MainFrameBars.cpp).
    void BuildMenus();
    void ConnectAccelerators();
    void BuildToolbar();
    void BuildStatusBar();
    void ShowStatus();
    // The command's prompt in the status bar; 0: the prompt goes.
    void ShowPrompt(int command);
    void ShowPromptWhileHovered(Gtk::ToolButton& button, int command);
    // Names the refused website in the status bar for a while.
    void ShowRefusal(const std::string& hostKey);
    void AddCommands();
    void UpdateToolbar();
    void RequestToolbarUpdate();
    void UpdateMenu(Gtk::Menu& menu);
    void OnToolbarClicked(int command);
    void ToggleWebsitesList();

    // The right pane's views (MainFrameViews.cpp).
    // A new HTML view with the page, shown in the right pane and active.
    void ShowNewHtmlView(HtmlPage page);
    // A new browser view with a new document, not yet shown; its pages run in the web process
    // of the view given, if any.
    void CreateBrowserView(CWebBrowser2* shareProcessOf);
    // The tree's first choice of the HTML view keeps the start page's view; true when it did.
    bool ClaimStartPage(RightView view);
    // The browser view there is, shown again with its history.
    void ShowBrowserViewAgain();
    void ActivateRightPane();
    void RetireRightView();
    // Shows the parked browser view once, unseen, as the window first appears.
    void PrepareBrowserView();
    // Hides the HTML view that the browser view replaces, and destroys it a moment later.
    void ReplaceHtmlViewLater();
    // Shows the view in the right pane, adding it to the pane's stack when it is new there.
    void SetRightWidget(Gtk::Widget* widget);
    // Takes a view that is about to be destroyed out of the right pane.
    void RemoveRightWidget(Gtk::Widget* widget);
    std::vector<CCommandTarget*> CommandRoute();
    // Whether commands go along the route.
    bool m_bRouting = false;

    // The mode indicator's placement (MainFrameIndicator.cpp).
    void RepositionIndicator(bool visible);
    // Once the current layout is done, the indicator moves clear of what changed.
    void RequestIndicatorReposition();
    FrameLayout ControlsLayout();
    // Whether one of the program's windows has the focus.
    static bool IsProgramActive();

    CProgramState& m_state;
    CWebContext& m_webContext;
    CModeIndicator m_modeIndicator;
    CProgramHelp m_help;
    std::function<void()> m_startPageFailed;
    TreePane m_tree;
    AdministrationDialogs m_admin;
    CCommandTarget* m_pApplication;

    Gtk::Box m_layout{Gtk::ORIENTATION_VERTICAL};
    Gtk::MenuBar m_menuBar;
    Glib::RefPtr<Gtk::AccelGroup> m_accelerators;
    Gtk::Toolbar m_toolbar;
    Gtk::Paned m_splitter{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Stack m_rightPane;
    Gtk::Box m_statusRow{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Statusbar m_statusBar;
    CStatusLine m_statusLine;
    sigc::connection m_refusalShown;
    Gtk::Label m_capsIndicator, m_numIndicator, m_scrollIndicator;

    std::map<int, Gtk::ToolButton*> m_toolButtons;
    std::vector<std::unique_ptr<Gtk::Widget>> m_barItems;
    std::vector<std::pair<Gtk::MenuItem*, int>> m_menuItems;
    gint64 m_lastToolbarClick = 0;
    gint64 m_minimumClickInterval = 0;
    bool m_bUpdatingToolbar = false;
    bool m_bUpdatingMenu = false;
    sigc::connection m_toolbarUpdate;
    sigc::connection m_indicatorReposition;

    WebsitesListState m_websitesList;
    std::unique_ptr<CWFDBrowseDoc> m_pBrowseDoc;
    // The browser view: in the right pane, or parked; and the views it replaced.
    std::unique_ptr<CWFDBrowseView> m_pBrowserView;
    std::vector<std::unique_ptr<CWFDBrowseView>> m_retiredBrowserViews;
    // The administrator mode changed since the browser view was made: the next one shown is new.
    bool m_bRecreateBrowserView = false;
    std::unique_ptr<CProjectHtmlView> m_pHtmlView;
    // The HTML view the browser view replaced, hidden until it is destroyed.
    std::unique_ptr<CProjectHtmlView> m_pReplacedHtmlView;
    sigc::connection m_replacedHtmlViewEnd;
    // The tick that ends the browser view's first, unseen showing; 0 once it has ended.
    guint m_browserViewPrepared = 0;
    Gtk::Widget* m_pRightWidget = nullptr;
    // The start page's view until the tree first chooses a view for the right pane.
    bool m_bStartPageUnclaimed = false;
    CCommandTarget* m_pActiveView = nullptr;
    // F1 in every window, and the rules of the program's other windows, while the frame lives.
    std::unique_ptr<CHelpKey> m_pHelpKey;
    std::unique_ptr<COwnWindows> m_pOwnWindows;
};

}  // namespace wayfend
