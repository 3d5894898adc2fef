#include "app/AppCommands.h"

#include "core/settings/AppSettings.h"
#include "core/support/CommandIds.h"
#include "core/support/KioskSession.h"

#include <gtk/gtk.h>
#include <gtkmm/window.h>

namespace wayfend {

CAppCommands::CAppCommands(const bool& adminMode, std::function<Gtk::Window*()> mainWindow,
    std::function<void(Gtk::Window&)> showAbout, std::function<void()> newDocument)
    : m_adminMode(adminMode)
    , m_mainWindow(std::move(mainWindow))
    , m_showAbout(std::move(showAbout))
    , m_newDocument(std::move(newDocument))
{
    AddCommand(cmd::kAppAbout, [this] {
        if (Gtk::Window* window = m_mainWindow(); window && m_showAbout)
            m_showAbout(*window);
    });
    // The document stores nothing: a new one only starts a fresh caption, and there is nothing
    // to open.
    AddCommand(cmd::kFileNew, [this] {
        if (m_newDocument)
            m_newDocument();
    });
    AddCommand(cmd::kFileOpen, [] {});
    AddCommand(cmd::kFilePrintSetup, [this] { PrintSetup(); });
    AddCommand(
        cmd::kAppExit,
        [this] {
            if (Gtk::Window* window = m_mainWindow())
                window->close();
        },
        // The kiosk session ends when the program ends: there an ordinary user's Exit would
        // leave the kiosk, so only the administrator may end it.
        [this](CCmdUI& ui) { ui.enabled = !IsKioskSession() || m_adminMode; });
}

void CAppCommands::PrintSetup()
{
    Gtk::Window* window = m_mainWindow();
    g_autoptr(GtkPageSetup) setup =
        gtk_print_run_page_setup_dialog(window ? window->gobj() : nullptr, nullptr, nullptr);
}

}  // namespace wayfend
