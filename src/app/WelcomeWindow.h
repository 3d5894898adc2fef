// The window a successful start opens until the main frame exists: the welcome page in a
// maximised window captioned with the display name.
#pragma once

#include "engine/CWebBrowser2.h"

#include <gtkmm/window.h>

namespace wayfend {

class WelcomeWindow : public Gtk::Window {
public:
    WelcomeWindow();

private:
    CWebBrowser2 m_browser;
};

}  // namespace wayfend
