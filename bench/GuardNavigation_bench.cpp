// What the navigation guard adds to a navigation: the same loopback page, a document with ten
// iframes, loaded again and again in a guarded browser (every navigation and every frame judged,
// the address shown, the catchers looked after) and in a bare browser control with no handlers
// at all. One iteration is one navigation, timed from Navigate to DocumentComplete.
//
// It needs an X display (xvfb-run) and serves the page itself, on 127.0.0.1, from a thread of
// its own so that serving takes no time from the main loop the views run in:
//   xvfb-run -a ./bench/GuardNavigation_bench --benchmark_repetitions=30
//       --benchmark_enable_random_interleaving=true      (one command line)
// bench/compare_startup.py runs it so and prints the ratio of the medians.
#include "browse/GuardedBrowser.h"
#include "core/guard/GuardDecision.h"
#include "core/guard/HtmlViewGuard.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/support/FileUtils.h"
#include "core/sites/SitesList.h"
#include "engine/WebContext.h"

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <libsoup/soup.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace wayfend;

namespace {

constexpr int kFrameCount = 10;
// A navigation that has not completed by then is a failure of the run, not a slow result.
constexpr auto kNavigationTimeout = std::chrono::seconds(30);
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;

std::string FramesPage()
{
    std::string page = "<!DOCTYPE html><html><head><title>frames</title></head><body>";
    for (int i = 0; i < kFrameCount; ++i)
        page += "<iframe src=\"/frame?" + std::to_string(i) + "\" width=\"300\" height=\"100\"></iframe>";
    return page + "</body></html>";
}

void ServePage(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer)
{
    static const std::string kPage = FramesPage();
    static const std::string kFrame = "<!DOCTYPE html><html><body><p>a frame of the page</p></body></html>";
    const std::string& body = g_str_equal(path, "/frame") ? kFrame : kPage;
    // Every navigation fetches the page and its frames anew, as a changing page would.
    soup_message_headers_replace(soup_server_message_get_response_headers(message), "Cache-Control", "no-store");
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    soup_server_message_set_response(message, "text/html", SOUP_MEMORY_COPY, body.data(), body.size());
}

// The loopback site, served from its own thread and main context for the whole run.
class LoopbackServer {
public:
    LoopbackServer()
    {
        std::promise<std::string> started;
        std::future<std::string> address = started.get_future();
        m_thread = std::thread([this, &started] { Run(started); });
        m_strBaseUrl = address.get();
    }
    ~LoopbackServer()
    {
        g_main_context_invoke(m_pContext, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, m_pLoop);
        m_thread.join();
    }
    const std::string& BaseUrl() const { return m_strBaseUrl; }

private:
    void Run(std::promise<std::string>& started)
    {
        m_pContext = g_main_context_new();
        g_main_context_push_thread_default(m_pContext);
        m_pLoop = g_main_loop_new(m_pContext, FALSE);
        {
            g_autoptr(SoupServer) server = soup_server_new(nullptr, nullptr);
            soup_server_add_handler(server, nullptr, ServePage, nullptr, nullptr);
            std::string base;
            if (soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr)) {
                g_autoslist(GUri) uris = soup_server_get_uris(server);
                g_autofree char* text = g_uri_to_string(static_cast<GUri*>(uris->data));
                base = text;
            }
            started.set_value(base);
            if (!base.empty())
                g_main_loop_run(m_pLoop);
        }
        g_main_loop_unref(m_pLoop);
        g_main_context_pop_thread_default(m_pContext);
        g_main_context_unref(m_pContext);
    }

    std::thread m_thread;
    GMainContext* m_pContext = nullptr;
    GMainLoop* m_pLoop = nullptr;
    std::string m_strBaseUrl;
};

LoopbackServer* g_pServer = nullptr;

// The web context both controls browse in, as the program's views do; it lives until the program
// ends, as the views do.
CWebContext& BenchWebContext()
{
    static auto* context = new CWebContext();
    return *context;
}

// The program's state as the guarded browser reads it: the settings and the list main sets up.
CProgramState& BenchProgramState()
{
    static auto* state = new CProgramState();
    return *state;
}

// One browser control in a window of its own, shown as the program shows its views.
struct TimedView {
    Gtk::Window window;
    bool complete = false;
    int refused = 0;
    int serial = 0;

    explicit TimedView(CWebBrowser2& browser, const char* title)
    {
        window.set_title(title);
        window.set_default_size(kWindowWidth, kWindowHeight);
        window.add(browser.Widget());
        window.show_all();
        browser.DocumentComplete.connect([this](const std::string&) { complete = true; });
    }

    // Navigates to a fresh address of the page and runs the main loop until the page and its
    // frames are complete; false on a timeout.
    bool Load(CWebBrowser2& browser)
    {
        complete = false;
        browser.Navigate(g_pServer->BaseUrl() + "?" + std::to_string(++serial));
        const auto deadline = std::chrono::steady_clock::now() + kNavigationTimeout;
        while (!complete) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            g_main_context_iteration(nullptr, TRUE);
        }
        return true;
    }
};

void TimeLoads(benchmark::State& state, CWebBrowser2& browser, TimedView& view)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!view.Load(browser)) {
            state.SkipWithError("the page did not complete");
            return;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
    if (view.refused != 0)
        state.SkipWithError("the guard refused a navigation of the page");
}

// The bare control: the engine's own decisions, no signal handler anywhere.
// The views live until the program ends: both web processes stay warm across repetitions.
void BM_BareControl(benchmark::State& state)
{
    static auto* browser = new CWebBrowser2(BenchWebContext());
    static auto* view = new TimedView(*browser, "bare");
    static const bool warm = view->Load(*browser);  // the web process starts outside the timing
    benchmark::DoNotOptimize(warm);
    TimeLoads(state, *browser, *view);
}

// The guarded browser of the program's browser view, the page's site on the list.
void BM_GuardedBrowser(benchmark::State& state)
{
    static auto* guarded = new CGuardedBrowser(BenchProgramState(), BenchWebContext(), /*refusalListener=*/nullptr);
    static auto* view = [] {
        auto* made = new TimedView(guarded->Browser(), "guarded");
        guarded->NavigationJudged.connect([made](const std::string&, const NavigationDecision& decision) {
            if (decision.cancelled)
                ++made->refused;
        });
        return made;
    }();
    static const bool warm = view->Load(guarded->Browser());
    benchmark::DoNotOptimize(warm);
    TimeLoads(state, guarded->Browser(), *view);
}

BENCHMARK(BM_BareControl)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuardedBrowser)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    Gtk::Main toolkit(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    LoopbackServer server;
    if (server.BaseUrl().empty())
        return 1;
    g_pServer = &server;
    // The settings of a program folder with no settings file, and a sites list of the page's
    // site alone.
    CSettingsStore store;
    BenchProgramState().settings = ReadAppSettings(store, GetResourcePath());
    CSitesList sites(BenchProgramState().settings);
    BenchProgramState().sitesList = &sites;
    sites.LoadDecodedText("Bench\tLoopback\t" + server.BaseUrl() + "\r\n");

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_pServer = nullptr;
    BenchProgramState().sitesList = nullptr;
    return 0;
}
