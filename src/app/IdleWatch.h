// The idle reset: after the setting's minutes without keyboard or mouse input in any of the
// program's windows, the program starts afresh for the next visitor, as if it had just started:
// its dialogs, previews and help close, administrator mode goes off, every website data goes,
// both views lose their history and the start page shows. A notice comes first, and any input
// cancels it. Once reset, nothing more happens until somebody uses the program again.
#pragma once

#include "core/support/IdleReset.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <sigc++/connection.h>

#include <functional>
#include <memory>
#include <optional>

namespace Gtk {
class Window;
}

namespace wayfend {

class CIdleNotice;
class CWebContext;
struct CAppSettings;
class CProgramHelp;

// Lowers the idle time to this many seconds, for a test; it cannot raise the time, nor switch
// on a reset the setting leaves off.
inline constexpr const char* kIdleResetSecondsVariable = "WAYFEND_IDLE_RESET_SECONDS";

class CIdleWatch {
public:
    // `startAfresh` puts the main window back as at start (the websites list shown,
    // administrator mode off, the list reloaded, the browser view made anew); the watch closes
    // the other windows and renews the browsing data of the web context itself. The help window
    // goes with the reset too.
    CIdleWatch(Gtk::Window& mainWindow, const CAppSettings& settings, CWebContext& webContext, CProgramHelp& help,
        std::function<void()> startAfresh);
    ~CIdleWatch();
    CIdleWatch(const CIdleWatch&) = delete;
    CIdleWatch& operator=(const CIdleWatch&) = delete;

private:
    static void OnEvent(GdkEvent* event, gpointer self);
    void OnInput();
    bool on_tick();
    void Reset();
    void StartAfresh();
    // The main window, the mode indicator and the notice stay open through the reset.
    bool IsKeptWindow(GtkWindow* window) const;
    // The setting's times now (Preferences may change them), or nothing when the reset is off.
    std::optional<IdleResetTimes> Times() const;

    Gtk::Window& m_mainWindow;
    // The idle reset's minutes, as the settings hold them now.
    const CAppSettings& m_settings;
    CWebContext& m_webContext;
    CProgramHelp& m_help;
    std::function<void()> m_startAfresh;
    std::unique_ptr<CIdleNotice> m_pNotice;
    gint64 m_lastInput = 0;
    // Nobody has used the program since it started or was reset: there is nothing to clear.
    bool m_bFresh = true;
    sigc::connection m_tick;
};

}  // namespace wayfend
