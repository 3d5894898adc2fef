// The rules every window the program opens keeps, whoever makes it (our dialogs and message
// boxes, the help window, the print preview, and the toolkit's own print dialog and file
// choosers): it is transient for the window it belongs to (the modal dialog open now, else the
// main frame), it opens over the frame's page area and never over its menu bar, toolbar or
// tree, and Escape and Ctrl+W close it as its close box would. At a kiosk without a window
// manager nothing else could move or close it. The frame itself, the mode indicator (which
// places itself) and the toolkit's menus and tooltips are left alone.
#pragma once

#include <glib-object.h>

typedef struct _GtkWidget GtkWidget;  // NOLINT(bugprone-reserved-identifier): GTK's own name
typedef struct _GtkWindow GtkWindow;  // NOLINT(bugprone-reserved-identifier): GTK's own name

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

namespace wayfend {

// The rules for the frame and the widget that is its page area, applied for as long as the
// object lives: the frame keeps it from when its panes are made until it goes.
class COwnWindows {
public:
    COwnWindows(Gtk::Window& frame, Gtk::Widget& pageArea);
    ~COwnWindows();
    COwnWindows(const COwnWindows&) = delete;
    COwnWindows& operator=(const COwnWindows&) = delete;

    bool IsOwnWindow(GObject* instance) const;
    void Place(GtkWindow* window) const;

private:
    GtkWindow* m_frame;
    GtkWidget* m_pageArea;
    gulong m_realizeHook = 0;
    gulong m_keyPressHook = 0;
};

// Places the window over the page area now: for a window shown again after it was hidden (a
// window is placed by itself only the first time it is shown). Nothing while no frame has rules.
void PlaceOverPageArea(Gtk::Window& window);

}  // namespace wayfend
