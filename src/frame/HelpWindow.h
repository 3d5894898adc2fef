// The help window: a small window that shows the help pages of the resource folder, and only
// those; a link anywhere else goes nowhere.
#pragma once

#include "core/frame/FrameLogic.h"
#include "engine/WebContext.h"

#include <gtkmm/window.h>

namespace wayfend {

// Shows the topic in the program's help window, opening it when needed; the table of contents
// when the topic has no page of its own. The window is kept above the modal dialog open now, or
// else above the window that asked; it stays usable while a modal dialog is open, and its Close
// button, Escape and Ctrl+W close it.
// The window browses in the web context.
void ShowHelpPage(CWebContext& webContext, Gtk::Window& requester, const HelpTopic& topic);

// Closes the help window and lets it go with its page view, so that the next help shown is a
// new window in the engine's current session (the idle reset).
void DiscardHelpWindow();

}  // namespace wayfend
