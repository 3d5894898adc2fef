#include "toolkit/KeyboardFocus.h"

namespace wayfend {

void LetTabReachEveryItem(Gtk::Toolbar& toolbar)
{
    // A handler that answers TRUE ends the signal before the toolbar's own class handler runs;
    // one that answers FALSE leaves the move to it (and to the window, once the focus leaves).
    g_signal_connect(toolbar.gobj(), "focus", G_CALLBACK(+[](GtkWidget* widget, GtkDirectionType direction,
                                                             gpointer) -> gboolean {
        if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD)
            return FALSE;
        auto* container = GTK_WIDGET_CLASS(g_type_class_peek(GTK_TYPE_CONTAINER));
        return container->focus(widget, direction);
    }), nullptr);
}

}  // namespace wayfend
