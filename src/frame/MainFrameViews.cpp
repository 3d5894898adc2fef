// The main frame's right pane: which view it shows, and the views it makes. The HTML view shows
// the tree's root and groups; the browser view, a website. The browser view is parked while the
// HTML view shows, and made anew, with a document of its own, after the administrator mode
// changed; the HTML view is made anew each time it is shown, but for the start page's.
#include "frame/MainFrame.h"

#include "core/support/CommandIds.h"
#include "toolkit/Utf8.h"
#include "toolkit/WaitCursor.h"

namespace wayfend {

namespace {

// How long an HTML view that the browser view replaced lives on, hidden: long enough for the
// chosen website's first frames.
constexpr unsigned kReplacedHtmlViewMs = 1000;

}  // namespace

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

void CMainFrame::ShowNewHtmlView(HtmlPage page)
{
    HtmlViewHooks hooks;
    hooks.setCaption = [this](const std::string& caption) { set_title(ToDisplayText(caption)); };
    hooks.startPageFailed = m_startPageFailed;
    hooks.refusal = [this](const std::string& hostKey) { ShowRefusal(hostKey); };
    m_pHtmlView = std::make_unique<CProjectHtmlView>(m_state, m_webContext, std::move(hooks));
    m_pHtmlView->SetPage(page);
    SetRightWidget(m_pHtmlView.get());
    m_pActiveView = m_pHtmlView.get();
}

void CMainFrame::CreateBrowserView(CWebBrowser2* shareProcessOf)
{
    m_pBrowseDoc = std::make_unique<CWFDBrowseDoc>(m_state.displayName);
    m_pBrowseDoc->SetCaptionSink([this](const std::string& caption) { set_title(ToDisplayText(caption)); });
    m_pBrowseDoc->SetTreeView(m_tree.rebuildTree);
    BrowseViewHooks hooks;
    hooks.capture = [this](const std::string& title, const std::string& url) {
        if (m_admin.captureWebsite)
            m_admin.captureWebsite(title, url);
    };
    hooks.statusText = [this](const std::string& text) {
        m_statusLine.SetPageText(text);
        ShowStatus();
    };
    hooks.refusal = [this](const std::string& hostKey) { ShowRefusal(hostKey); };
    m_pBrowserView =
        std::make_unique<CWFDBrowseView>(m_state, m_webContext, m_pBrowseDoc.get(), std::move(hooks), shareProcessOf);
}

void CMainFrame::MarkBrowserViewForRecreation()
{
    m_bRecreateBrowserView = true;
}

void CMainFrame::RetireRightView()
{
    if (m_pRightWidget && m_pBrowserView && m_pRightWidget == m_pBrowserView.get() && !m_bRecreateBrowserView) {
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
    if (m_pBrowserView && m_bRecreateBrowserView) {
        // Destroyed once the current handler has returned: its own signals may be running. The
        // new view's document replaces its document before then.
        RemoveRightWidget(m_pBrowserView.get());
        m_pBrowserView->DetachDocument();
        m_retiredBrowserViews.push_back(std::move(m_pBrowserView));
        PostToTarget(*this, [this] { m_retiredBrowserViews.clear(); });
    }
    m_pRightWidget = nullptr;
    if (m_tree.setSelectionEnabled)
        m_tree.setSelectionEnabled(true);
}

bool CMainFrame::ClaimStartPage(RightView view)
{
    // The tree's first choice of its root finds the start page already requested at start-up:
    // the view that shows it stays, instead of a new one loading the same page again.
    bool claimsStartPage = m_bStartPageUnclaimed && view == RightView::WelcomePage && m_pHtmlView &&
        m_pRightWidget == m_pHtmlView.get();
    m_bStartPageUnclaimed = false;
    if (!claimsStartPage)
        return false;
    m_pActiveView = m_pHtmlView.get();
    set_title(ToDisplayText(m_state.displayName));
    PostCommand(*this, cmd::kShowPendingUrl);
    return true;
}

void CMainFrame::ShowBrowserViewAgain()
{
    // A browser view on screen stays there as it is: hidden and shown again, its page
    // would be told that it went out of sight and came back.
    if (m_pHtmlView && m_pRightWidget == m_pHtmlView.get())
        ReplaceHtmlViewLater();
    if (m_pRightWidget != m_pBrowserView.get())
        RetireRightView();
    SetRightWidget(m_pBrowserView.get());
    m_pActiveView = m_pBrowserView.get();
    // Posted ahead of the pane's next drawing, which the website's load need not wait for (a
    // view's first showing draws for some milliseconds).
    CWFDBrowseView* view = m_pBrowserView.get();
    Glib::signal_idle().connect_once(
        sigc::track_obj([view] { view->OnCmdMsg(cmd::kShowPendingUrl); }, *view), Glib::PRIORITY_HIGH_IDLE);
    // The focus moves once the current handler has returned: a click in the tree that
    // chose the website gives the tree the focus when it is done, which would leave the
    // tree the active view and every browse command greyed.
    PostToTarget(*view, [view] { view->grab_focus(); });
}

void CMainFrame::PrepareBrowserView()
{
    // The engine sets a view's drawing up (its buffers and layers in the web process) when the
    // view is first on screen, and a first website would wait for it, some 20 ms. So the parked
    // browser view is in its place, unseen, for the window's first frame, before the start page
    // can have painted (the right pane is blank then either way), and the HTML view takes the
    // pane once that frame is drawn.
    CWFDBrowseView* view = m_pBrowserView.get();
    if (!view)
        return;
    m_rightPane.add(*view);
    view->set_opacity(0);
    view->show();
    m_rightPane.set_visible_child(*view);
    auto endOfShowing = [this, view, frames = 0](const Glib::RefPtr<Gdk::FrameClock>&) mutable {
        // The first tick comes before the first frame is drawn.
        if (++frames < 2)
            return true;
        m_browserViewPrepared = 0;
        if (m_pRightWidget != view) {
            view->hide();
            if (m_pRightWidget)
                m_rightPane.set_visible_child(*m_pRightWidget);
        }
        view->set_opacity(1);
        return false;
    };
    m_browserViewPrepared = view->add_tick_callback(endOfShowing);
}

void CMainFrame::ReplaceHtmlViewLater()
{
    // The start page's view shares its web process with the first browser view, and the
    // teardown of a page holds its web process up for some 20 ms: destroyed at once, the start
    // page would go before the first website's load and first frame. The view goes out of
    // sight at once and is destroyed a moment later.
    if (m_pReplacedHtmlView)
        RemoveRightWidget(m_pReplacedHtmlView.get());
    m_pHtmlView->Retire();
    m_pHtmlView->hide();
    if (m_pRightWidget == m_pHtmlView.get())
        m_pRightWidget = nullptr;
    if (m_pActiveView == m_pHtmlView.get())
        m_pActiveView = nullptr;
    m_pReplacedHtmlView = std::move(m_pHtmlView);
    m_replacedHtmlViewEnd.disconnect();
    m_replacedHtmlViewEnd = Glib::signal_timeout().connect([this] {
        RemoveRightWidget(m_pReplacedHtmlView.get());
        m_pReplacedHtmlView.reset();
        return false;
    }, kReplacedHtmlViewMs);
}

bool CMainFrame::ReplaceRightView(RightView view, const std::string& website)
{
    if (ClaimStartPage(view))
        return true;
    DoWaitCursor(m_state, WaitCursorStep::Begin);
    if (view == RightView::Browser && !m_bRecreateBrowserView && m_pBrowserView) {
        m_pBrowserView->SetPendingWebsite(website);
        ShowBrowserViewAgain();
        DoWaitCursor(m_state, WaitCursorStep::End);
        return true;
    }
    RetireRightView();
    if (view == RightView::Browser) {
        CreateBrowserView(/*shareProcessOf=*/nullptr);
        m_pBrowserView->SetPendingWebsite(website);
        SetRightWidget(m_pBrowserView.get());
        m_pActiveView = m_pBrowserView.get();
        m_bRecreateBrowserView = false;
    } else {
        ShowNewHtmlView(view == RightView::WelcomePage ? HtmlPage::Welcome : HtmlPage::None);
        m_pHtmlView->OnInitialUpdate();
    }
    PostCommand(*this, cmd::kShowPendingUrl);
    DoWaitCursor(m_state, WaitCursorStep::End);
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

}  // namespace wayfend
