// Keyboard focus where the toolkit's own rules leave a control out of the Tab order.
#pragma once

#include <gtkmm/toolbar.h>

namespace wayfend {

// A toolbar takes the focus on one item and leaves it at the next Tab: its other items are
// reached only with the arrow keys, which nothing tells the user. This lets Tab and Shift+Tab
// step through every item that can take the focus, as through the buttons of a dialog.
void LetTabReachEveryItem(Gtk::Toolbar& toolbar);

}  // namespace wayfend
