// CWebBrowser2: the browser control of the program's views, on one WebKitWebView.
//
// It offers the control's operations (navigate, back, forward, refresh, stop, the location,
// the document commands) and raises the control's events as sigc++ signals. Every engine
// decision reaches the program through exactly one of these signals:
//   - navigations, redirects and frame loads: decide-policy NAVIGATION_ACTION -> BeforeNavigate2
//   - clicks on javascript: links: the script-link gate (a user script in a world of our own)
//     -> BeforeNavigate2 with the javascript: URL, the script runs only when not cancelled
//   - new windows: create -> NewWindow3 with the window's first address, then NewWindow2 (the
//     handler returns the hidden view to open in)
//   - downloads: decide-policy RESPONSE -> FileDownload, an announcement only: the response is
//     refused here whatever a handler does, and every download-started is refused
//   - a page closing its window: "close" is not connected. WebKit closes no view by itself; only
//     the view's owner could, on that signal, so a page's window.close() leaves the view as it is
//   - a page's file chooser: run-file-chooser -> FileChooser (refused unless a handler allows it)
//   - printing: the print dialog comes only from RunPrintDialog (a page's window.print() too)
//   - a load that failed: load-failed -> NavigateError, then ErrorPage for the page shown in
//     the engine's own text's place; a main page answered with an HTTP error status: the
//     response decision -> NavigateError, then ErrorPage for the page shown in the server's
//     page's place (none: the server's page shows); an address the engine refuses without
//     failing the load (a restricted port: it shows the blank page instead) goes as a failed load
//   - a web process ended past its memory limit (by the engine or the program's own watch) or
//     crashed: web-process-terminated -> EndedPage for the page shown in the ended page's
//     place; with no page, a message stays in the view until the next navigation starts
#pragma once

#include "engine/PrintDialog.h"
#include "core/guard/InputRules.h"
#include "core/guard/NavigationFailure.h"
#include "core/guard/UnreachablePage.h"
#include "toolkit/GObjectPtr.h"
#include "toolkit/NoticeBar.h"

#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/widget.h>
#include <sigc++/connection.h>
#include <sigc++/signal.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

namespace wayfend {

class CWebContext;

// The commands whose availability CommandStateChange reports.
enum class BrowserCommand { Back, Forward };

class CWebBrowser2 {
public:
    // What a view is for: the browser view's control has the script-link gate and browses in
    // the context's current web context; a catcher's hidden control is made related to the
    // view that asked for the new window, in that view's context. A control given
    // `shareProcessOf` has settings and gate of its own but runs its pages in that control's web
    // process, which then lives as long as either view needs it: the engine starts no process
    // for it, and its first page shows as quickly as the next.
    explicit CWebBrowser2(CWebContext& context, CWebBrowser2* shareProcessOf = nullptr);
    explicit CWebBrowser2(CWebBrowser2& relatedView);
    ~CWebBrowser2();
    CWebBrowser2(const CWebBrowser2&) = delete;
    CWebBrowser2& operator=(const CWebBrowser2&) = delete;

    // The view as a gtkmm widget, to be packed into a window.
    Gtk::Widget& Widget() { return *m_pWidget; }
    // The view with room for the message of a page that was ended and for notices over the
    // page's top: what a window the user sees packs in place of Widget().
    Gtk::Widget& FramedWidget();
    // Shows a short text over the top of the page for the time given (in FramedWidget only).
    void ShowNotice(const std::string& text, unsigned milliseconds) { m_notice.ShowNotice(text, milliseconds); }
    // The control of a web view, when it is one of ours.
    static CWebBrowser2* FromView(WebKitWebView* view);
    WebKitWebView* View() { return m_pView; }

    void GoBack();
    void GoForward();
    // The addresses of the history's pages before the page on screen (offset < 0) or after it
    // (offset > 0), nearest first; and going to the page `offset` steps away (-1: back).
    std::vector<std::string> GetHistory(int direction) const;
    void GoToHistory(int offset);
    void Navigate(const std::string& url);
    void Refresh();
    void Stop();
    std::string GetLocationURL() const;
    // The page on screen: the URL of the last page committed. While a load is under way the
    // location already names the page being loaded (after a server redirect, even the
    // redirect's target), which is not on screen and may never be.
    std::string GetCommittedURL() const;
    std::string GetLocationName() const;
    bool GetBusy() const;
    // False until the control is first asked to show something: until then it has no web
    // process and shows nothing, as the blank page would.
    bool HasContent() const;
    // False: the view accepts no dropped files or links.
    void SetRegisterAsDropTarget(bool accept);
    // The scroll bars of the page on screen, as the engine draws them: 0 where the page has
    // none, and none known until the page has said so.
    ScrollBarMetrics GetScrollBarMetrics() const { return m_scrollBars; }
    // What the print dialog of a page's window.print() offers; printers only until set.
    void SetPrintTargets(PrintTargets targets) { m_printTargets = targets; }
    // The head of the caption of the boxes the control shows itself (that dialog's "no printer"):
    // the program's display name; the default name until set.
    void SetMessageCaptionHead(std::string captionHead) { m_strMessageCaptionHead = std::move(captionHead); }

    // The document commands: "Copy" runs the engine's copy; availability is the last answer
    // the engine gave, as it answers asynchronously.
    bool ExecDocumentCommand(const std::string& command);
    bool IsDocumentCommandEnabled(const std::string& command) const;

    // Events. A bool& is the cancel flag, false on entry.
    sigc::signal<void(const std::string& url, bool& cancel)> BeforeNavigate2;
    // A new window's first address, before the window is made: cancel to make none.
    sigc::signal<void(const std::string& url, bool& cancel)> NewWindow3;
    // Returns the control to open the new window in, or nullptr to open nothing.
    sigc::signal<CWebBrowser2*()> NewWindow2;
    sigc::signal<void(const std::string& url)> DocumentComplete;
    // What failed, and how.
    sigc::signal<void(const NavigationFailure& failure)> NavigateError;
    // After every NavigateError: the HTML of the page to show in the failed address's place;
    // where it returns none, the engine's own text shows, or for an HTTP error status the
    // server's own page.
    sigc::signal<std::string(const NavigationFailure& failure)> ErrorPage;
    // After the web process of the page on screen (or being loaded) was ended: the HTML of the
    // page to show in its place, for its address; none leaves a message in the view.
    sigc::signal<std::string(const std::string& url, PageEnd end)> EndedPage;
    // A response the view cannot show, one the server sends as an attachment, and every
    // download the engine starts from this control's pages: refused.
    sigc::signal<void()> FileDownload;
    sigc::signal<void()> DownloadComplete;
    sigc::signal<void(const std::string& title)> TitleChange;
    sigc::signal<void(const std::string& text)> StatusTextChange;
    sigc::signal<void(long progress, long progressMax)> ProgressChange;
    sigc::signal<void(BrowserCommand command, bool enabled)> CommandStateChange;
    // A page's window.print(); true when the handler refused it.
    sigc::signal<bool()> PrintRequested;
    // The page's context menu; true suppresses it.
    sigc::signal<bool()> ContextMenu;
    // A page's file chooser (an upload field); true when the handler refused it. With no
    // handler connected every file chooser is refused.
    sigc::signal<bool()> FileChooser;

private:
    void Create(WebKitWebView* relatedView, bool withScriptGate, WebKitWebView* shareProcessOf = nullptr);
    void ConnectSignals();
    void InstallScriptLinkGate();

    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer self);
    static void OnNotify(GObject*, GParamSpec*, gpointer self);
    static void OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult*, guint, gpointer self);
    static void OnBackForwardChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer self);
    static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer self);
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self);
    static gboolean OnRunFileChooser(WebKitWebView*, WebKitFileChooserRequest*, gpointer self);
    static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
    // Asks the page's scroll bars of the report, once the page has loaded.
    void AskScrollBars();
    static ScrollBarMetrics ParseScrollBars(const char* text);
    static void OnScrollBarReport(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
    static gboolean OnScriptLink(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*, gpointer self);

    bool DecideNavigation(WebKitNavigationPolicyDecision* decision);
    bool DecideResponse(WebKitResponsePolicyDecision* decision);
    // Shows the page in the failed address's place; false when there is none.
    bool ShowErrorPage(const NavigationFailure& failure, const std::string& page);
    void QueryCanCopy();

    // Where the control's views come from, and the watch of their web processes.
    CWebContext& m_context;
    GObjectPtr<WebKitWebView> m_pView;  // our own reference; the packing container holds another
    Gtk::Widget* m_pWidget = nullptr;
    std::string m_strCommittedURL;
    // The address the current load asked for, after its redirects.
    std::string m_strRequestedURL;
    bool m_bScrollBarReport = false;
    bool m_bCanCopy = false;
    bool m_bCanGoBack = false;
    bool m_bCanGoForward = false;
    PrintTargets m_printTargets = PrintTargets::Printers;
    std::string m_strMessageCaptionHead;
    ScrollBarMetrics m_scrollBars;
    std::unique_ptr<Gtk::Overlay> m_pFrame;
    Gtk::Label m_endedMessage;
    // The error page that replaces a server's error page, once the engine's decision is over.
    sigc::connection m_errorPageShowing;
    CNoticeBar m_notice;
    // Cancelled when the control goes, so no asynchronous answer reaches it afterwards.
    GObjectPtr<GCancellable> m_pCancellable;
};

}  // namespace wayfend
