#include "engine/WebContext.h"

namespace wayfend {

namespace {

// Every download is refused here, whatever asked for it: the one chokepoint of downloads.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    webkit_download_cancel(download);
}

}  // namespace

WebKitWebContext* GetWebContext()
{
    static WebKitWebContext* context = [] {
        WebKitWebContext* created = webkit_web_context_new();
        // Pages run in a bubblewrap sandbox: a hostile page that breaks the web process still
        // cannot read the program folder's files or the user's home.
        webkit_web_context_set_sandbox_enabled(created, TRUE);
        webkit_web_context_set_cache_model(created, WEBKIT_CACHE_MODEL_WEB_BROWSER);
        // A certificate error fails the load; no exception is ever offered.
        webkit_website_data_manager_set_tls_errors_policy(webkit_web_context_get_website_data_manager(created),
            WEBKIT_TLS_ERRORS_POLICY_FAIL);
        g_signal_connect(created, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
        return created;
    }();
    return context;
}

}  // namespace wayfend
