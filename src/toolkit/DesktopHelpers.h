// Small helpers of the program's windows: closing the program's own dialogs, the display's
// colour depth and drawing a picture.
#pragma once

#include <cairo.h>
#include <gdk/gdk.h>
#include <gdkmm/pixbuf.h>

#include <functional>
#include <string>

typedef struct _GtkWindow GtkWindow;  // NOLINT(bugprone-reserved-identifier): GTK's own name

namespace wayfend {

// Delivers a close request to the window as the window manager would, and lets the window
// handle it now.
void SendCloseRequest(GtkWindow* window);

// Closes every dialog window of the program (modal or not, the mode indicator included), each
// handling its close before the next; the main window and other windows are left alone.
void CloseThreadDialogs();

// Asks every visible top-level window of the program to close (dialogs, message boxes, print
// previews, the help window...), each handling its close before the next, except the windows
// `keep` names.
void CloseOwnWindowsExcept(const std::function<bool(GtkWindow*)>& keep);

// Asks each of the program's own visible top-level windows whose caption equals the text,
// letter case aside, to close, as the window manager would; another program's windows are never
// touched. Returns how many were asked.
int CloseOwnWindowsCaptioned(const std::string& caption);

// The screen's palette size: 0 for a display of 16 bits per pixel or more.
int IsHighColorDisplay();
// Whether the display has no palette (16 bits per pixel or more); a display keeps its depth for
// as long as the program runs.
bool HighColorDisplay();

// Draws the picture at (x, y): at its own size when width and height are both 0, otherwise
// stretched into width x height.
void DrawBitmap(cairo_t* cr, const Glib::RefPtr<Gdk::Pixbuf>& bitmap, cairo_operator_t op, int x, int y, int width,
    int height);

}  // namespace wayfend
