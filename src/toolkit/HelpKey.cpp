#include "toolkit/HelpKey.h"

#include "toolkit/GObjectPtr.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>
#include <sigc++/adaptors/track_obj.h>

namespace wayfend {

namespace {

constexpr const char* kHelpIdKey = "wayfend-help-id";

guint KeyPressSignal()
{
    return g_signal_lookup("key-press-event", GTK_TYPE_WIDGET);
}

}  // namespace

CHelpKey::CHelpKey(HelpRequestHandler handler)
    : m_handler(std::move(handler))
    , m_hook(g_signal_add_emission_hook(KeyPressSignal(), 0, &CHelpKey::OnKeyPressEmission, this, nullptr))
{
}

CHelpKey::~CHelpKey()
{
    g_signal_remove_emission_hook(KeyPressSignal(), m_hook);
}

// Every key press reaches the window that holds the focus first; F1 there asks for help once the
// key's handling is done, so no window opens in the middle of it.
gboolean CHelpKey::OnKeyPressEmission(GSignalInvocationHint*, guint count, const GValue* values, gpointer self)
{
    auto* key = static_cast<CHelpKey*>(self);
    if (count < 2 || !key->m_handler)
        return TRUE;
    GObject* instance = G_OBJECT(g_value_get_object(&values[0]));
    auto* event = static_cast<GdkEventKey*>(g_value_get_boxed(&values[1]));
    if (!GTK_IS_WINDOW(instance) || !event || event->keyval != GDK_KEY_F1 ||
        (event->state & gtk_accelerator_get_default_mod_mask()) != 0)
        return TRUE;
    const unsigned helpId = GPOINTER_TO_UINT(g_object_get_data(instance, kHelpIdKey));
    Glib::signal_idle().connect_once(sigc::track_obj(
        [key, window = GObjectPtr<GtkWindow>::Share(GTK_WINDOW(instance)), helpId] {
            if (gtk_widget_get_visible(GTK_WIDGET(window.get())))
                key->m_handler(kResourceHelpBase + helpId, HelpCommand::Context, *Glib::wrap(window.get()));
        },
        *key));
    return TRUE;  // stays installed
}

void SetWindowHelpId(Gtk::Window& window, unsigned helpId)
{
    g_object_set_data(G_OBJECT(window.gobj()), kHelpIdKey, GUINT_TO_POINTER(helpId));
}

}  // namespace wayfend
