#include "engine/CWebBrowser2.h"

#include "core/support/AsciiCase.h"
#include "core/support/PageTargets.h"
#include "core/support/Translation.h"
#include "engine/ScriptLinkGate.h"
#include "engine/ScrollBarReport.h"
#include "engine/WebContext.h"
#include "engine/WebProcessWatch.h"
#include "toolkit/MessageBox.h"

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace wayfend {

namespace {

constexpr const char* kGateWorld = "wayfend-gate";
// The web view's data that names its control.
constexpr const char* kBrowserKey = "wayfend-browser";
constexpr const char* kGateHandler = "wayfendScriptLink";
constexpr const char* kScrollBarHandler = "wayfendScrollBars";
// The engine draws its scroll bars 21 pixels wide; a page may style them wider, but no press
// further from the edge than this counts as one on a scroll bar.
constexpr int kMaxScrollBarThickness = 32;
// ProgressChange reports progress in parts of this maximum.
constexpr long kProgressMax = 10000;
constexpr const char* kLinkPreconnectFeature = "LinkPreconnect";
// HTTP statuses from here on are client and server errors.
constexpr guint kFirstHttpErrorStatus = 400;

// What the engine gives no reason of its own for: it refuses some ports (X11's 6000, SMTP's 25
// and the like) by showing the blank page.
constexpr const char* kRefusedPortReason = N_("Connections to this port are not allowed.");
constexpr const char* kEndedMessageStyle =
    "label.wayfend-page-ended { background-color: #ffffff; color: #000000; font-size: 15px; padding: 32px; }";

CWebBrowser2* Self(gpointer self)
{
    return static_cast<CWebBrowser2*>(self);
}

std::string UriOf(WebKitWebView* view)
{
    const gchar* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
}

// Turns off an engine feature by its identifier; an engine without the feature has nothing to
// turn off.
void TurnOffFeature(WebKitSettings* settings, const char* identifier)
{
    g_autoptr(WebKitFeatureList) features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (g_strcmp0(webkit_feature_get_identifier(feature), identifier) == 0)
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
}

// Whether the computer has a network by which the address's server could be reached at all. A
// host given by its IP address is looked up in the routes; for a name no resolver is asked, only
// whether any network is up.
bool HasNetworkFor(const std::string& url)
{
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    g_autoptr(GUri) uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
    const gchar* host = uri ? g_uri_get_host(uri) : nullptr;
    g_autoptr(GInetAddress) address = host ? g_inet_address_new_from_string(host) : nullptr;
    if (!address)
        return g_network_monitor_get_network_available(monitor);
    g_autoptr(GSocketAddress) socket = g_inet_socket_address_new(address, 0);
    return g_network_monitor_can_reach(monitor, G_SOCKET_CONNECTABLE(socket), nullptr, nullptr);
}

// What a failed load's error says: the engine's own refusals, no network, or a server that
// did not answer.
NavigationFailure FailureOf(const std::string& url, const GError* error)
{
    NavigationFailure failure{.url = url, .reason = error->message ? error->message : ""};
    if (error->domain == WEBKIT_POLICY_ERROR ||
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL))
        failure.cause = FailureCause::Refused;
    else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE) || !HasNetworkFor(url))
        failure.cause = FailureCause::NoNetwork;
    else
        failure.cause = FailureCause::ServerUnreachable;
    return failure;
}

bool IsAttachment(WebKitURIResponse* response)
{
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    g_autofree char* disposition = nullptr;
    if (!headers || !soup_message_headers_get_content_disposition(headers, &disposition, nullptr))
        return false;
    return EqualsIgnoreCase(disposition, "attachment");
}

}  // namespace

CWebBrowser2::CWebBrowser2(CWebContext& context, CWebBrowser2* shareProcessOf)
    : m_context(context)
{
    Create(nullptr, /*withScriptGate=*/true, shareProcessOf ? shareProcessOf->View() : nullptr);
}

CWebBrowser2::CWebBrowser2(CWebBrowser2& relatedView)
    : m_context(relatedView.m_context)
{
    Create(relatedView.View(), /*withScriptGate=*/false);
}

void CWebBrowser2::Create(WebKitWebView* relatedView, bool withScriptGate, WebKitWebView* shareProcessOf)
{
    m_pCancellable = GObjectPtr<GCancellable>::Adopt(g_cancellable_new());
    // Each control has a user content manager of its own, so a script message always comes
    // from this control's pages.
    g_autoptr(WebKitUserContentManager) manager = webkit_user_content_manager_new();
    GObject* view = nullptr;
    if (relatedView) {
        view = G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", relatedView, "settings",
            webkit_web_view_get_settings(relatedView), "user-content-manager", manager, nullptr));
    } else {
        g_autoptr(WebKitSettings) settings = webkit_settings_new();
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
        webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
        // Scripts may ask for windows; every such request is caught and judged.
        webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
        // A link's host is contacted only once the guard has admitted the navigation: no
        // speculative connection when a link is clicked.
        TurnOffFeature(settings, kLinkPreconnectFeature);
        // A related view is the engine's way to put a view into another's web process (and
        // context); it shares nothing else with it.
        view = shareProcessOf
            ? G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", shareProcessOf, "settings", settings,
                  "user-content-manager", manager, nullptr))
            : G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context.Get(), "settings", settings,
                  "user-content-manager", manager, nullptr));
    }
    m_pView = GObjectPtr<WebKitWebView>::Adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
    m_pWidget = Glib::wrap(GTK_WIDGET(m_pView.get()));
    g_object_set_data(G_OBJECT(m_pView.get()), kBrowserKey, this);
    ConnectSignals();
    if (withScriptGate)
        InstallScriptLinkGate();
}

CWebBrowser2::~CWebBrowser2()
{
    // An answer to an asynchronous call may still come; cancelled, it never touches this control.
    g_cancellable_cancel(m_pCancellable);
    m_errorPageShowing.disconnect();
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(m_pView), this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(m_pView), this);
    g_signal_handlers_disconnect_by_data(m_pView, this);
    g_object_set_data(G_OBJECT(m_pView.get()), kBrowserKey, nullptr);
    webkit_web_view_stop_loading(m_pView);
    m_pView.reset();
}

void CWebBrowser2::ConnectSignals()
{
    g_signal_connect(m_pView, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(m_pView, "create", G_CALLBACK(OnCreate), this);
    g_signal_connect(m_pView, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(m_pView, "load-failed", G_CALLBACK(OnLoadFailed), this);
    // No handler of "close": WebKit closes no view of its own accord, so a page's window.close()
    // leaves the view as it is.
    g_signal_connect(m_pView, "notify::title", G_CALLBACK(OnNotify), this);
    g_signal_connect(m_pView, "notify::is-loading", G_CALLBACK(OnNotify), this);
    g_signal_connect(m_pView, "notify::estimated-load-progress", G_CALLBACK(OnNotify), this);
    g_signal_connect(m_pView, "mouse-target-changed", G_CALLBACK(OnMouseTargetChanged), this);
    g_signal_connect(m_pView, "print", G_CALLBACK(OnPrint), this);
    g_signal_connect(m_pView, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(m_pView, "run-file-chooser", G_CALLBACK(OnRunFileChooser), this);
    g_signal_connect(m_pView, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
    g_signal_connect(m_pView, "button-release-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
        Self(self)->QueryCanCopy();
        return FALSE;
    }), this);
    g_signal_connect(m_pView, "key-release-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
        Self(self)->QueryCanCopy();
        return FALSE;
    }), this);
    g_signal_connect(webkit_web_view_get_back_forward_list(m_pView), "changed", G_CALLBACK(OnBackForwardChanged), this);
}

void CWebBrowser2::InstallScriptLinkGate()
{
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(m_pView);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kGateHandler, kGateWorld);
    g_signal_connect(manager, (std::string("script-message-with-reply-received::") + kGateHandler).c_str(),
        G_CALLBACK(OnScriptLink), this);
    g_autoptr(WebKitUserScript) script = webkit_user_script_new_for_world(kScriptLinkGateSource,
        WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kGateWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);

    webkit_user_content_manager_register_script_message_handler_in_world(manager, kScrollBarHandler, kGateWorld);
    g_signal_connect(manager, (std::string("script-message-received::") + kScrollBarHandler).c_str(),
        G_CALLBACK(OnScrollBarReport), this);
    g_autoptr(WebKitUserScript) report = webkit_user_script_new_for_world(kScrollBarReportSource,
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, kGateWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, report);
    m_bScrollBarReport = true;
}

void CWebBrowser2::AskScrollBars()
{
    // The report's own question, in its world: the page cannot see it, nor answer in its place.
    webkit_web_view_evaluate_javascript(m_pView, "wayfendScrollBarsNow()", -1, kGateWorld, nullptr, m_pCancellable,
        +[](GObject* view, GAsyncResult* result, gpointer self) {
            g_autoptr(GError) error = nullptr;
            g_autoptr(JSCValue) value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
            if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                return;  // the control is gone
            // A document the report did not run in (an image, a plain text) has no scroll bars
            // it could tell of.
            g_autofree gchar* text = value ? jsc_value_to_string(value) : nullptr;
            Self(self)->m_scrollBars = ParseScrollBars(text);
        },
        this);
}

Gtk::Widget& CWebBrowser2::FramedWidget()
{
    if (m_pFrame)
        return *m_pFrame;
    m_pFrame = std::make_unique<Gtk::Overlay>();
    m_pFrame->add(*m_pWidget);
    auto style = Gtk::CssProvider::create();
    style->load_from_data(kEndedMessageStyle);
    m_endedMessage.get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    m_endedMessage.get_style_context()->add_class("wayfend-page-ended");
    m_endedMessage.set_line_wrap(true);
    m_endedMessage.set_justify(Gtk::JUSTIFY_CENTER);
    m_pFrame->add_overlay(m_endedMessage);
    m_pFrame->add_overlay(m_notice);
    m_pFrame->set_overlay_pass_through(m_notice, true);
    m_pWidget->show();
    m_pFrame->show();
    m_endedMessage.set_no_show_all(true);
    m_endedMessage.hide();
    return *m_pFrame;
}

CWebBrowser2* CWebBrowser2::FromView(WebKitWebView* view)
{
    return view ? static_cast<CWebBrowser2*>(g_object_get_data(G_OBJECT(view), kBrowserKey)) : nullptr;
}

// --- Operations ---

void CWebBrowser2::GoBack()
{
    webkit_web_view_go_back(m_pView);
}

void CWebBrowser2::GoForward()
{
    webkit_web_view_go_forward(m_pView);
}

std::vector<std::string> CWebBrowser2::GetHistory(int direction) const
{
    std::vector<std::string> pages;
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(m_pView);
    const int step = direction < 0 ? -1 : 1;
    for (int offset = step;; offset += step) {
        WebKitBackForwardListItem* item = webkit_back_forward_list_get_nth_item(list, offset);
        if (!item)
            break;
        const gchar* uri = webkit_back_forward_list_item_get_uri(item);
        pages.emplace_back(uri ? uri : "");
    }
    return pages;
}

void CWebBrowser2::GoToHistory(int offset)
{
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(m_pView);
    if (WebKitBackForwardListItem* item = webkit_back_forward_list_get_nth_item(list, offset))
        webkit_web_view_go_to_back_forward_list_item(m_pView, item);
}

void CWebBrowser2::Navigate(const std::string& url)
{
    // The user's navigation goes before an error page still waiting to replace a server's.
    m_errorPageShowing.disconnect();
    webkit_web_view_load_uri(m_pView, url.c_str());
}

void CWebBrowser2::Refresh()
{
    webkit_web_view_reload(m_pView);
}

void CWebBrowser2::Stop()
{
    webkit_web_view_stop_loading(m_pView);
}

std::string CWebBrowser2::GetLocationURL() const
{
    return UriOf(m_pView);
}

std::string CWebBrowser2::GetCommittedURL() const
{
    return m_strCommittedURL;
}

std::string CWebBrowser2::GetLocationName() const
{
    const gchar* title = webkit_web_view_get_title(m_pView);
    return title && *title ? title : GetLocationURL();
}

bool CWebBrowser2::GetBusy() const
{
    return webkit_web_view_is_loading(m_pView);
}

bool CWebBrowser2::HasContent() const
{
    // The engine gives a view an address with its first load request, and starts the web
    // process for that load.
    return webkit_web_view_get_uri(m_pView) != nullptr;
}

void CWebBrowser2::SetRegisterAsDropTarget(bool accept)
{
    // The one chokepoint of drops: a view that is no drop target lets no dropped file or link
    // reach its page, in administrator mode too.
    if (!accept)
        gtk_drag_dest_unset(GTK_WIDGET(m_pView.get()));
}

bool CWebBrowser2::ExecDocumentCommand(const std::string& command)
{
    if (command == "Copy" && m_bCanCopy) {
        webkit_web_view_execute_editing_command(m_pView, WEBKIT_EDITING_COMMAND_COPY);
        return true;
    }
    return false;
}

bool CWebBrowser2::IsDocumentCommandEnabled(const std::string& command) const
{
    return command == "Copy" && m_bCanCopy;
}

void CWebBrowser2::QueryCanCopy()
{
    webkit_web_view_can_execute_editing_command(m_pView, WEBKIT_EDITING_COMMAND_COPY, m_pCancellable,
        +[](GObject* view, GAsyncResult* result, gpointer self) {
            g_autoptr(GError) error = nullptr;
            const gboolean canCopy =
                webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(view), result, &error);
            if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                return;  // the control is gone
            Self(self)->m_bCanCopy = canCopy;
        },
        this);
}

// --- Engine events ---

gboolean CWebBrowser2::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
    gpointer self)
{
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        return Self(self)->DecideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        // The new window's own page is judged in the hidden control that create hands over.
        webkit_policy_decision_use(decision);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        return Self(self)->DecideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
    }
    // A kind of decision this program does not know is refused, never left to the engine's
    // default, which would let it through.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

bool CWebBrowser2::DecideNavigation(WebKitNavigationPolicyDecision* decision)
{
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Our own reference: a handler may navigate or go back, which can end this decision's load.
    g_autoptr(WebKitNavigationPolicyDecision) held = WEBKIT_NAVIGATION_POLICY_DECISION(g_object_ref(decision));
    bool cancel = false;
    BeforeNavigate2.emit(uri ? uri : "", cancel);
    if (cancel)
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    else
        webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
    return true;
}

bool CWebBrowser2::DecideResponse(WebKitResponsePolicyDecision* decision)
{
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    // The engine shows a page's HTTP error status like any page; for the program it is a
    // failed navigation all the same.
    guint status = webkit_uri_response_get_status_code(response);
    if (status >= kFirstHttpErrorStatus && webkit_response_policy_decision_is_main_frame_main_resource(decision)) {
        const gchar* uri = webkit_uri_response_get_uri(response);
        const char* phrase = soup_status_get_phrase(status);
        NavigationFailure failure{.url = uri ? uri : "", .cause = FailureCause::ServerError,
            .httpStatus = static_cast<int>(status), .reason = phrase ? phrase : ""};
        NavigateError.emit(failure);
        // Where the view has a page of its own for it, the server's page is not shown: ours
        // takes its place, loaded once the engine has dealt with the refused response.
        if (std::string page = ErrorPage.emit(failure); !page.empty()) {
            webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
            m_errorPageShowing.disconnect();
            m_errorPageShowing = Glib::signal_idle().connect([this, failure, page] {
                ShowErrorPage(failure, page);
                return false;
            });
            return true;
        }
    }
    bool isDownload = !webkit_response_policy_decision_is_mime_type_supported(decision) || IsAttachment(response);
    if (!isDownload) {
        webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
        return true;
    }
    // The one chokepoint of downloads, with download-started: a file the view cannot show is
    // announced and refused, in administrator mode too.
    FileDownload.emit();
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return true;
}

GtkWidget* CWebBrowser2::OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self)
{
    // The one chokepoint of new windows. The new window's first address is judged before the
    // window exists: once it does, the engine connects to that address's host at once, before
    // the window's own first decision, and a javascript: address gets no decision at all.
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    bool cancel = false;
    Self(self)->NewWindow3.emit(uri ? uri : "", cancel);
    if (cancel)
        return nullptr;
    CWebBrowser2* catcher = Self(self)->NewWindow2.emit();
    return catcher ? GTK_WIDGET(catcher->View()) : nullptr;
}

void CWebBrowser2::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self)
{
    CWebBrowser2* browser = Self(self);
    if (event == WEBKIT_LOAD_STARTED) {
        browser->m_endedMessage.hide();
        // A new load goes on: a server's error page it replaced is no longer waiting for ours.
        browser->m_errorPageShowing.disconnect();
        // A load may start the view's web process: the memory watch looks for it.
        if (CWebProcessWatch* watch = browser->m_context.Watch())
            watch->LookForNew();
    }
    if (event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED)
        browser->m_strRequestedURL = UriOf(view);
    if (event == WEBKIT_LOAD_COMMITTED) {
        browser->m_strCommittedURL = UriOf(view);
        // A new document: its scroll bars are unknown until it reports them, and until then
        // every press counts as one on the page.
        browser->m_scrollBars = {};
        // The engine refuses some addresses (a restricted port) by showing a blank page in
        // their place, with no error: for the program that address failed.
        if (browser->m_strCommittedURL == kAboutBlank && !browser->m_strRequestedURL.empty() &&
            browser->m_strRequestedURL != kAboutBlank) {
            const std::string refused = browser->m_strRequestedURL;
            NavigationFailure failure{
                .url = browser->m_strRequestedURL, .cause = FailureCause::Refused, .reason = _(kRefusedPortReason)};
            browser->NavigateError.emit(failure);
            // The page of ours takes the blank page's place once the engine is done with it.
            browser->m_errorPageShowing.disconnect();
            browser->m_errorPageShowing = Glib::signal_idle().connect([browser, failure] {
                browser->ShowErrorPage(failure, browser->ErrorPage.emit(failure));
                return false;
            });
        }
    }
    if (event == WEBKIT_LOAD_FINISHED) {
        if (browser->m_bScrollBarReport)
            browser->AskScrollBars();
        browser->QueryCanCopy();
        browser->DocumentComplete.emit(UriOf(view));
    }
}

gboolean CWebBrowser2::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self)
{
    // A load ended by our own refusal, or stopped, is no navigation error; the engine's own
    // refusals (a restricted port, an address it cannot show) are.
    if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
        return FALSE;
    CWebBrowser2* browser = Self(self);
    NavigationFailure failure = FailureOf(uri ? uri : "", error);
    browser->NavigateError.emit(failure);
    return browser->ShowErrorPage(failure, browser->ErrorPage.emit(failure)) ? TRUE : FALSE;
}

bool CWebBrowser2::ShowErrorPage(const NavigationFailure& failure, const std::string& page)
{
    if (page.empty())
        return false;
    // The page stands in the failed address's place, as the engine's own text would: the
    // history keeps the address, and a reload tries it again.
    webkit_web_view_load_alternate_html(m_pView, page.c_str(), failure.url.c_str(), nullptr);
    return true;
}

void CWebBrowser2::OnNotify(GObject*, GParamSpec* property, gpointer self)
{
    CWebBrowser2* browser = Self(self);
    std::string name = g_param_spec_get_name(property);
    if (name == "title") {
        const gchar* title = webkit_web_view_get_title(browser->m_pView);
        browser->TitleChange.emit(title ? title : "");
    } else if (name == "is-loading") {
        if (!webkit_web_view_is_loading(browser->m_pView))
            browser->DownloadComplete.emit();
    } else if (name == "estimated-load-progress") {
        double progress = webkit_web_view_get_estimated_load_progress(browser->m_pView);
        browser->ProgressChange.emit(static_cast<long>(progress * kProgressMax), kProgressMax);
    }
}

void CWebBrowser2::OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self)
{
    const gchar* link = webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
    Self(self)->StatusTextChange.emit(link ? link : "");
}

void CWebBrowser2::OnBackForwardChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer self)
{
    CWebBrowser2* browser = Self(self);
    bool canGoBack = webkit_web_view_can_go_back(browser->m_pView);
    bool canGoForward = webkit_web_view_can_go_forward(browser->m_pView);
    if (canGoBack != browser->m_bCanGoBack) {
        browser->m_bCanGoBack = canGoBack;
        browser->CommandStateChange.emit(BrowserCommand::Back, canGoBack);
    }
    if (canGoForward != browser->m_bCanGoForward) {
        browser->m_bCanGoForward = canGoForward;
        browser->CommandStateChange.emit(BrowserCommand::Forward, canGoForward);
    }
}

gboolean CWebBrowser2::OnPrint(WebKitWebView* view, WebKitPrintOperation* operation, gpointer self)
{
    CWebBrowser2* browser = Self(self);
    if (browser->PrintRequested.emit())
        return TRUE;
    // The engine's own dialog would offer every print backend; ours offers what this view may.
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    RunPrintDialog(operation, gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
        browser->m_printTargets, browser->m_strMessageCaptionHead);
    return TRUE;
}

void CWebBrowser2::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self)
{
    // The program ends no web process through the engine's interface; the engine ends one past
    // its memory limit, and the program's own watch ends one faster (for the engine, a crash).
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        return;
    CWebBrowser2* browser = Self(self);
    const CWebProcessWatch* watch = browser->m_context.Watch();
    const PageEnd end =
        reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT || (watch && watch->EndedForMemoryLately())
        ? PageEnd::MemoryLimit
        : PageEnd::Crash;
    const std::string text =
        std::string(_((end == PageEnd::MemoryLimit ? kEndedByMemorySentence : kEndedByCrashSentence).data())) + "\n\n"
        + _(kEndedWayOnSentence.data());
    // As a message box's text, what the view says goes to standard error too, for logs and tests.
    std::cerr << "view message: " << MessageAsOneLine(text) << std::endl;
    const std::string url =
        browser->m_strCommittedURL.empty() ? browser->m_strRequestedURL : browser->m_strCommittedURL;
    std::string page = url.empty() ? std::string() : browser->EndedPage.emit(url, end);
    if (!page.empty()) {
        // The page stands in the ended page's place once the engine is done telling of its end:
        // the history keeps the address, and a reload opens it again.
        browser->m_errorPageShowing.disconnect();
        browser->m_errorPageShowing = Glib::signal_idle().connect([browser, url, page] {
            webkit_web_view_load_alternate_html(browser->m_pView, page.c_str(), url.c_str(), nullptr);
            return false;
        });
        return;
    }
    browser->m_endedMessage.set_text(text);
    browser->m_endedMessage.show();
}

gboolean CWebBrowser2::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer self)
{
    return Self(self)->ContextMenu.emit();
}

gboolean CWebBrowser2::OnRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self)
{
    // The one chokepoint of page file choosers: shown only when a handler allows it, so a view
    // that says nothing never lets a page browse the computer.
    CWebBrowser2* browser = Self(self);
    if (!browser->FileChooser.empty() && !browser->FileChooser.emit())
        return FALSE;
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

ScrollBarMetrics CWebBrowser2::ParseScrollBars(const char* text)
{
    // "vertical width,horizontal height" in pixels; anything else leaves no scroll bars.
    int width = 0, height = 0;
    char end = 0;
    ScrollBarMetrics bars;
    if (text && std::sscanf(text, "%d,%d%c", &width, &height, &end) == 2) {
        bars.verticalWidth = std::clamp(width, 0, kMaxScrollBarThickness);
        bars.horizontalHeight = std::clamp(height, 0, kMaxScrollBarThickness);
    }
    return bars;
}

void CWebBrowser2::OnScrollBarReport(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self)
{
    g_autofree gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    Self(self)->m_scrollBars = ParseScrollBars(text);
}

gboolean CWebBrowser2::OnScriptLink(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
    gpointer self)
{
    g_autofree gchar* url = jsc_value_to_string(value);
    bool cancel = false;
    Self(self)->BeforeNavigate2.emit(url ? url : "", cancel);
    g_autoptr(JSCValue) answer = jsc_value_new_string(jsc_value_get_context(value), cancel ? "refuse" : "run");
    webkit_script_message_reply_return_value(reply, answer);
    return TRUE;
}

}  // namespace wayfend
