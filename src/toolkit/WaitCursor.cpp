/*
 * Adds each step to the count in the program's state, then sets or clears the cursor on the
 * toplevels; the scope class pairs a Begin with an End.
 */
#include "toolkit/WaitCursor.h"

#include <gtk/gtk.h>

namespace wayfend {

namespace {

void ApplyCursor(bool waiting)
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return;
    g_autoptr(GdkCursor) cursor = waiting ? gdk_cursor_new_from_name(display, "wait") : nullptr;
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        // A window not realized yet has no GdkWindow and is passed over.
        if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(item->data)))
            gdk_window_set_cursor(window, cursor);
    }
}

}  // namespace

void DoWaitCursor(CProgramState& state, WaitCursorStep step)
{
    state.waitCursorCount += static_cast<int>(step);
    // A count left below zero would swallow a later Begin, and its wait would not show.
    if (state.waitCursorCount < 0)
        state.waitCursorCount = 0;
    ApplyCursor(state.waitCursorCount > 0);
}

CWaitCursorScope::CWaitCursorScope(CProgramState& state)
    : m_state(state)
{
    DoWaitCursor(m_state, WaitCursorStep::Begin);
}

CWaitCursorScope::~CWaitCursorScope()
{
    DoWaitCursor(m_state, WaitCursorStep::End);
}

}  // namespace wayfend
