// How the application puts the sites tree, the mode indicator and the About box into the main
// frame: the frame knows them only through these hooks.
#pragma once

#include "frame/MainFrame.h"

namespace wayfend {

TreePane MakeSitesTreePane(IRightPane& rightPane);
ModeIndicatorHooks MakeModeIndicatorHooks();
void ShowAboutBox(Gtk::Window& owner);

}  // namespace wayfend
