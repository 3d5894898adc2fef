// The rules every window the program opens keeps, whoever makes it (our dialogs and message
// boxes, the help window, the print preview, and the toolkit's own print dialog and file
// choosers): it is transient for the window it belongs to (the modal dialog open now, else the
// main frame), it opens over the frame's page area and never over its menu bar, toolbar or
// tree, and Escape and Ctrl+W close it as its close box would. At a kiosk without a window
// manager nothing else could move or close it. The frame itself, the mode indicator (which
// places itself) and the toolkit's menus and tooltips are left alone.
#pragma once

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

namespace wayfend {

// Starts applying the rules, with the frame and the widget that is its page area; nullptr for
// both stops them (when the frame goes).
void SetOwnWindowsFrame(Gtk::Window* frame, Gtk::Widget* pageArea);

// Places the window over the page area now: for a window shown again after it was hidden (a
// window is placed by itself only the first time it is shown).
void PlaceOverPageArea(Gtk::Window& window);

}  // namespace wayfend
