/*
 * Keeps a count of open waits and, after each step, sets or clears the cursor on the toplevels
 * that already have a GdkWindow.
 */
#include "toolkit/WaitCursor.h"

#include <gtk/gtk.h>

namespace wayfend {

namespace {

int g_nWaitCursorCount = 0;

void ApplyCursor()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return;
    g_autoptr(GdkCursor) cursor = g_nWaitCursorCount > 0 ? gdk_cursor_new_from_name(display, "wait") : nullptr;
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(item->data)))
            gdk_window_set_cursor(window, cursor);
    }
}

}  // namespace

void DoWaitCursor(WaitCursorStep step)
{
    g_nWaitCursorCount += static_cast<int>(step);
    // A count left at -1 would let the next step of 1 reach only 0, and no wait cursor would show.
    if (g_nWaitCursorCount < 0)
        g_nWaitCursorCount = 0;
    ApplyCursor();
}

}  // namespace wayfend
