#include "toolkit/HelpKey.h"

#include "toolkit/GObjectPtr.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

namespace wayfend {

namespace {

constexpr const char* kHelpIdKey = "wayfend-help-id";
HelpRequestHandler g_helpRequest;

// Every key press reaches the window that holds the focus first; F1 there asks for help once the
// key's handling is done, so no window opens in the middle of it.
gboolean OnKeyPressEmission(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count < 2 || !g_helpRequest)
        return TRUE;
    GObject* instance = G_OBJECT(g_value_get_object(&values[0]));
    auto* event = static_cast<GdkEventKey*>(g_value_get_boxed(&values[1]));
    if (!GTK_IS_WINDOW(instance) || !event || event->keyval != GDK_KEY_F1 ||
        (event->state & gtk_accelerator_get_default_mod_mask()) != 0)
        return TRUE;
    const unsigned helpId = GPOINTER_TO_UINT(g_object_get_data(instance, kHelpIdKey));
    Glib::signal_idle().connect_once([window = GObjectPtr<GtkWindow>::Share(GTK_WINDOW(instance)), helpId] {
        if (gtk_widget_get_visible(GTK_WIDGET(window.get())) && g_helpRequest)
            g_helpRequest(kResourceHelpBase + helpId, HelpCommand::Context, *Glib::wrap(window.get()));
    });
    return TRUE;  // stays installed
}

}  // namespace

void SetHelpRequestHandler(HelpRequestHandler handler)
{
    static const bool installed = [] {
        guint signal = g_signal_lookup("key-press-event", GTK_TYPE_WIDGET);
        g_signal_add_emission_hook(signal, 0, OnKeyPressEmission, nullptr, nullptr);
        return true;
    }();
    (void)installed;
    g_helpRequest = std::move(handler);
}

void SetWindowHelpId(Gtk::Window& window, unsigned helpId)
{
    g_object_set_data(G_OBJECT(window.gobj()), kHelpIdKey, GUINT_TO_POINTER(helpId));
}

}  // namespace wayfend
