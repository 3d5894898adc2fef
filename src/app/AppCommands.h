// The application object's commands, last on the command route: About, New, Open, Print Setup
// and Exit.
#pragma once

#include "toolkit/Commands.h"

#include <functional>

namespace Gtk {
class Window;
}

namespace wayfend {

class CAppCommands : public CCommandTarget {
public:
    // The main window the commands act on, how the About box is shown, and how New starts a
    // fresh caption (the browser view's document's).
    // `adminMode` is the program's administrator mode, which File Exit's state follows.
    CAppCommands(const bool& adminMode, std::function<Gtk::Window*()> mainWindow,
        std::function<void(Gtk::Window&)> showAbout, std::function<void()> newDocument);

private:
    void PrintSetup();

    const bool& m_adminMode;
    std::function<Gtk::Window*()> m_mainWindow;
    std::function<void(Gtk::Window&)> m_showAbout;
    std::function<void()> m_newDocument;
};

}  // namespace wayfend
