#include "engine/WebContext.h"

#include "core/support/MemoryLimit.h"
#include "engine/CWebBrowser2.h"

#include <unistd.h>

#include <vector>

namespace wayfend {

namespace {

// Lowers the web process's memory limit, for a test that fills it quickly; it cannot raise it.
constexpr const char* kMemoryLimitVariable = "WAYFEND_WEB_PROCESS_MEMORY_LIMIT_MIB";
// The engine frees its caches from a third of the limit and urgently from half of it; a web
// process that grows past the whole limit all the same is ended, by the program's own watch
// within milliseconds, or else by the engine, which looks about once a second.
constexpr double kConservativeThreshold = 0.33;
constexpr double kStrictThreshold = 0.5;
constexpr double kKillThreshold = 1.0;
// Seconds between two looks at the process's memory: a page allocating in a loop grows by
// hundreds of MiB a second.
constexpr double kMemoryPollSeconds = 0.5;
constexpr std::uint64_t kBytesPerMiB = std::uint64_t{1024} * 1024;

// Every download is refused here, whatever asked for it: the one chokepoint of downloads. The
// control whose page asked hears of it as of a file download, so that its view can tell the user.
void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    webkit_download_cancel(download);
    if (CWebBrowser2* browser = CWebBrowser2::FromView(webkit_download_get_web_view(download)))
        browser->FileDownload.emit();
}

std::uint64_t PhysicalMemoryBytes()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
}

std::uint64_t MemoryLimitMiB()
{
    const char* asked = g_getenv(kMemoryLimitVariable);
    return WebProcessMemoryLimitMiB(PhysicalMemoryBytes(), asked ? std::optional<std::string_view>(asked) : std::nullopt);
}

WebKitMemoryPressureSettings* NewMemoryPressureSettings(std::uint64_t limit)
{
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, static_cast<guint>(limit));
    webkit_memory_pressure_settings_set_conservative_threshold(settings, kConservativeThreshold);
    webkit_memory_pressure_settings_set_strict_threshold(settings, kStrictThreshold);
    webkit_memory_pressure_settings_set_kill_threshold(settings, kKillThreshold);
    webkit_memory_pressure_settings_set_poll_interval(settings, kMemoryPollSeconds);
    return settings;
}

}  // namespace

CWebContext::CWebContext() = default;

// The last context is not released: at the end of the program the toolkit may be gone. The
// watch's thread ends here.
CWebContext::~CWebContext() = default;

WebKitWebContext* CWebContext::NewWebContext()
{
    // Nothing of one user's browsing is kept for the next: cookies, storage, the cache and
    // the HSTS store live in memory only and go with the context.
    g_autoptr(WebKitWebsiteDataManager) data = webkit_website_data_manager_new_ephemeral();
    const std::uint64_t limit = MemoryLimitMiB();
    g_autoptr(WebKitMemoryPressureSettings) memory = NewMemoryPressureSettings(limit);
    auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
        "memory-pressure-settings", memory, nullptr));
    // Pages draw classic scroll bars, always there while a page scrolls and never over its
    // content: a press on one is told from a press on the page by where it falls.
    g_object_set(gtk_settings_get_default(), "gtk-overlay-scrolling", FALSE, nullptr);
    // Pages run in a bubblewrap sandbox: a hostile page that breaks the web process still
    // cannot read the program folder's files or the user's home.
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    for (const std::string& path : m_sandboxPaths)
        webkit_web_context_add_path_to_sandbox(context, path.c_str(), /*read_only=*/FALSE);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_WEB_BROWSER);
    // A certificate error fails the load; no exception is ever offered.
    webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
    // Every context's web processes are the program's own: one watch holds them all to the limit.
    if (!m_pWatch)
        m_pWatch = std::make_unique<CWebProcessWatch>(limit * kBytesPerMiB);
    return context;
}

WebKitWebContext* CWebContext::Get()
{
    if (!m_pContext)
        m_pContext = NewWebContext();
    return m_pContext;
}

void CWebContext::AddWritableSandboxPath(const std::string& folder)
{
    m_sandboxPaths.push_back(folder);
    if (m_pContext)
        webkit_web_context_add_path_to_sandbox(m_pContext, folder.c_str(), /*read_only=*/FALSE);
}

void CWebContext::Renew()
{
    if (m_pContext) {
        // The old session's data goes at once, not only when its last view has gone; the clear
        // keeps its manager until it is done.
        WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(m_pContext);
        webkit_website_data_manager_clear(data, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, nullptr, nullptr);
    }
    WebKitWebContext* old = m_pContext;
    m_pContext = NewWebContext();
    if (old)
        g_object_unref(old);
}

}  // namespace wayfend
