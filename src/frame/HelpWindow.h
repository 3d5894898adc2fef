// The help window: a small window that shows the help pages of the resource folder, and only
// those; a link anywhere else goes nowhere.
#pragma once

#include "frame/FrameLogic.h"

#include <gtkmm/window.h>

namespace wayfend {

// Shows the topic in the program's help window, opening it when needed; the table of contents
// when the topic has no page of its own.
void ShowHelpPage(Gtk::Window& owner, const HelpTopic& topic);

}  // namespace wayfend
