#include "toolkit/DesktopHelpers.h"

#include "toolkit/GObjectPtr.h"

#include <gdkmm/general.h>
#include <gtk/gtk.h>

#include <vector>

namespace wayfend {

namespace {

// The utility hint counts as well as the dialog one, which is how the mode indicator, a plain
// window with that hint, gets included. Hidden windows and popups do not.
bool IsDialogWindow(GtkWindow* window)
{
    if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL || !gtk_widget_get_visible(GTK_WIDGET(window)))
        return false;
    GdkWindowTypeHint hint = gtk_window_get_type_hint(window);
    return GTK_IS_DIALOG(window) || hint == GDK_WINDOW_TYPE_HINT_DIALOG || hint == GDK_WINDOW_TYPE_HINT_UTILITY;
}

}  // namespace

void SendCloseRequest(GtkWindow* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    // A window not yet realized has no GdkWindow to address, so nothing is sent.
    if (!gdkWindow)
        return;
    g_autoptr(GdkEvent) event = gdk_event_new(GDK_DELETE);
    // The event holds a reference of its own to its window, released with the event.
    event->any.window = GDK_WINDOW(g_object_ref(gdkWindow));
    event->any.send_event = TRUE;
    // Dispatches synchronously: the delete handler has run by the return, and GTK destroys the
    // window if no handler claims the event.
    gtk_main_do_event(event);
}

void CloseThreadDialogs()
{
    // Take references first: closing one dialog may destroy others.
    std::vector<GObjectPtr<GtkWindow>> dialogs;
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (IsDialogWindow(window))
            dialogs.push_back(GObjectPtr<GtkWindow>::Share(window));
    }
    for (const GObjectPtr<GtkWindow>& dialog : dialogs)
        SendCloseRequest(dialog.get());
}

void CloseOwnWindowsExcept(const std::function<bool(GtkWindow*)>& keep)
{
    std::vector<GObjectPtr<GtkWindow>> windows;
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL && gtk_widget_get_visible(GTK_WIDGET(window))
            && !keep(window))
            windows.push_back(GObjectPtr<GtkWindow>::Share(window));
    }
    for (const GObjectPtr<GtkWindow>& window : windows) {
        // An earlier window's close may have closed this one already.
        if (gtk_widget_get_visible(GTK_WIDGET(window.get())))
            SendCloseRequest(window.get());
    }
}

int CloseOwnWindowsCaptioned(const std::string& caption)
{
    std::vector<GObjectPtr<GtkWindow>> windows;
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        const char* title = gtk_window_get_title(window);
        // An untitled window has a null title, which must be ruled out before the comparison. Only
        // ASCII letters are folded.
        if (gtk_widget_get_visible(GTK_WIDGET(window)) && title && g_ascii_strcasecmp(title, caption.c_str()) == 0)
            windows.push_back(GObjectPtr<GtkWindow>::Share(window));
    }
    for (const GObjectPtr<GtkWindow>& window : windows)
        SendCloseRequest(window.get());
    return static_cast<int>(windows.size());
}

int IsHighColorDisplay()
{
    GdkScreen* screen = gdk_screen_get_default();
    GdkVisual* visual = screen ? gdk_screen_get_system_visual(screen) : nullptr;
    int depth = visual ? gdk_visual_get_depth(visual) : 24;
    constexpr int kHighColorDepth = 16;
    return depth >= kHighColorDepth ? 0 : 1 << depth;
}

bool HighColorDisplay()
{
    return IsHighColorDisplay() == 0;
}

void DrawBitmap(cairo_t* cr, const Glib::RefPtr<Gdk::Pixbuf>& bitmap, cairo_operator_t op, int x, int y, int width,
    int height)
{
    const bool ownSize = width == 0 && height == 0;
    // A stretch into an empty rectangle draws nothing (and must not break the context).
    if (!bitmap || (!ownSize && (width <= 0 || height <= 0)))
        return;
    cairo_save(cr);
    cairo_set_operator(cr, op);
    cairo_translate(cr, x, y);
    if (!ownSize) {
        // Clipped before scaling, so the rectangle is in target units; a 32-pixel-wide picture
        // drawn 64 wide is then scaled by 2.
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_clip(cr);
        cairo_scale(cr, static_cast<double>(width) / bitmap->get_width(),
            static_cast<double>(height) / bitmap->get_height());
    }
    gdk_cairo_set_source_pixbuf(cr, bitmap->gobj(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace wayfend
