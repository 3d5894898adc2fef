// A real window with one guarded browser control, for the end-to-end tests of the guard and
// the catchers: it loads a sites list, opens a URL, and notes on standard error every decision
// the guard takes, every address shown and every page completed.
//
//   wayfend-guard-harness --sites FILE [--settings FILE] [--log-dir DIR] [--admin]
//                         [--admit-until-shown URL] [--no-page-cache] URL
//
// --admit-until-shown admits the URL's site until a page of the last such URL has been shown,
// as the start page's site is admitted until the host index is next rebuilt: afterwards those
// pages are on screen or in the history, but off the list. It may be given more than once.
// --no-page-cache keeps no page for going back, so that going back asks the page's server, as
// it does for pages the engine did not keep.
#include "browse/GuardedBrowser.h"
#include "core/guard/GuardDecision.h"
#include "core/guard/HtmlViewGuard.h"
#include "core/log/LogFile.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"
#include "engine/WebContext.h"
#include "toolkit/SoundPlayer.h"
#include "core/support/FileUtils.h"

#include <glibmm/main.h>
#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace wayfend;

namespace {

struct Options {
    std::string sites;
    std::string settings;
    std::string logDir;
    bool admin = false;
    bool noPageCache = false;
    std::vector<std::string> admitUntilShown;
    std::string url;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool hasValue = i + 1 < args.size();
        if (arg == "--sites" && hasValue)
            options.sites = args[++i];
        else if (arg == "--settings" && hasValue)
            options.settings = args[++i];
        else if (arg == "--log-dir" && hasValue)
            options.logDir = args[++i];
        else if (arg == "--admit-until-shown" && hasValue)
            options.admitUntilShown.push_back(args[++i]);
        else if (arg == "--admin")
            options.admin = true;
        else if (arg == "--no-page-cache")
            options.noPageCache = true;
        else if (options.url.empty())
            options.url = arg;
        else
            return false;
    }
    return !options.sites.empty() && !options.url.empty();
}

void Note(const std::string& line)
{
    std::cerr << line << std::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: wayfend-guard-harness --sites FILE [--settings FILE] [--log-dir DIR] [--admin] URL\n";
        return 2;
    }
    int noArgs = 1;
    auto application = Gtk::Application::create(noArgs, argv, "org.wayfend.GuardHarness", Gio::APPLICATION_NON_UNIQUE);

    CSettingsStore store;
    if (!options.settings.empty())
        store.Load(options.settings);
    // The program's state as start-up sets it, owned here: the settings, the mode, the list and
    // the log the view goes by.
    CProgramState state;
    state.settings = ReadAppSettings(store, GetResourcePath());
    state.adminMode = options.admin;
    CSitesList sites(state.settings);
    sites.Load(options.sites);
    for (const std::string& url : options.admitUntilShown)
        sites.AdmitExtraUrl(url);
    state.sitesList = &sites;
    std::unique_ptr<CLogFile> log;
    if (!options.logDir.empty()) {
        log = std::make_unique<CLogFile>(options.logDir, "HARNESS", kDebugModeLevel);
        state.log = log.get();
    }
    CSoundPlayer soundPlayer;
    state.playSound = [&soundPlayer](int resourceId) { soundPlayer.Play(resourceId); };
    CWebContext webContext;
    std::unique_ptr<Gtk::Window> window;
    std::unique_ptr<CGuardedBrowser> browser;
    application->signal_activate().connect([&] {
        window = std::make_unique<Gtk::Window>();
        window->set_title("Guard Harness");
        window->set_default_size(1000, 700);
        window->move(0, 0);
        browser = std::make_unique<CGuardedBrowser>(state, webContext, /*refusalListener=*/nullptr);
        browser->NavigationJudged.connect([](const std::string& url, const NavigationDecision& decision) {
            Note("judged: " + std::string(RuleWord(decision.rule)) + (decision.cancelled ? " cancelled " : " allowed ") +
                url);
        });
        browser->AddressShown.connect([](const std::string& url) { Note("address: " + url); });
        CWebBrowser2& control = browser->Browser();
        if (options.noPageCache)
            webkit_settings_set_enable_page_cache(webkit_web_view_get_settings(control.View()), FALSE);
        control.DocumentComplete.connect([&](const std::string& url) {
            Note("document: " + url);
            if (!options.admitUntilShown.empty() && url.rfind(options.admitUntilShown.back(), 0) == 0)
                sites.RebuildHostIndex();
        });
        control.FileDownload.connect([] { Note("file-download"); });
        control.TitleChange.connect([](const std::string& title) {
            if (!title.empty())
                Note("title: " + title);
        });
        control.DownloadComplete.connect([&] { Note("catchers: " + std::to_string(browser->Catchers().CatcherCount())); });
        window->add(control.FramedWidget());
        window->show_all();
        application->add_window(*window);
        control.Navigate(options.url);
    });
    int status = application->run();
    browser.reset();
    window.reset();
    if (log) {
        log->Close(DeleteWhenEmpty::Yes, DeleteInAnyCase::No);
        state.log = nullptr;
    }
    return status;
}
