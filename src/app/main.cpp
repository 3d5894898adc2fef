// Wayfend: a browser that shows only the websites on an allowed list.
#include "app/CommandLine.h"
#include "app/SessionEnd.h"
#include "app/ShaderCache.h"
#include "app/WFDBrowseApp.h"
#include "core/support/Translation.h"

#include <gtkmm/application.h>
#include <gtkmm/window.h>

namespace {
constexpr int kExitStartFailed = 1;
}

int main(int argc, char** argv)
{
    // The user's language first: even the command line's messages are translated.
    wayfend::SetUpTranslations(wayfend::LocaleScope::Everything);
    if (std::optional<int> exitCode = wayfend::HandleCommandLine(argc, argv))
        return *exitCode;
    std::optional<std::string> shaderCache = wayfend::PrepareShaderCache();
    // Creating the application opens the display.
    std::optional<wayfend::CDisplayStartGuard> displayStart(std::in_place);
    auto application = Gtk::Application::create(argc, argv, "org.wayfend.Browser", Gio::APPLICATION_NON_UNIQUE);
    displayStart.reset();
    wayfend::CWFDBrowseApp app;
    if (shaderCache)
        app.SetShaderCacheFolder(*shaderCache);
    bool started = false;
    application->signal_activate().connect([&] {
        started = app.InitInstance();
        if (started)
            application->add_window(*app.MainWindow());
    });
    int status = application->run();
    int exitCode = app.ExitInstance();
    if (!started)
        return kExitStartFailed;
    return status != 0 ? status : exitCode;
}
