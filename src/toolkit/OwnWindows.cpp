#include "toolkit/OwnWindows.h"

#include "core/frame/WindowPlacement.h"
#include "toolkit/DesktopHelpers.h"
#include "toolkit/GObjectPtr.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <optional>

namespace wayfend {

namespace {

constexpr const char* kPlacedKey = "wayfend-placed";
// The frame's window carries its rules, for a window to be placed again.
constexpr const char* kRulesKey = "wayfend-own-windows";

std::optional<ScreenRect> PageAreaOnScreen(GtkWindow* frameWindow, GtkWidget* pageArea)
{
    GdkWindow* frame = gtk_widget_get_window(GTK_WIDGET(frameWindow));
    if (!frame || !pageArea || !gtk_widget_get_mapped(pageArea))
        return std::nullopt;
    int originX = 0, originY = 0, x = 0, y = 0;
    gdk_window_get_origin(frame, &originX, &originY);
    if (!gtk_widget_translate_coordinates(pageArea, GTK_WIDGET(frameWindow), 0, 0, &x, &y))
        return std::nullopt;
    const int left = originX + x;
    const int top = originY + y;
    return ScreenRect{left, top, left + gtk_widget_get_allocated_width(pageArea),
        top + gtk_widget_get_allocated_height(pageArea)};
}

// How thick the window manager's frame is on each side of a window, as it draws it around the
// main frame (nothing without a window manager): the window's place counts it, its size does not.
ScreenRect Decoration(GtkWindow* frameWindow)
{
    GdkWindow* frame = gtk_widget_get_window(GTK_WIDGET(frameWindow));
    if (!frame)
        return {};
    GdkRectangle outer{};
    gdk_window_get_frame_extents(frame, &outer);
    int x = 0, y = 0;
    gdk_window_get_origin(frame, &x, &y);
    const int right = outer.x + outer.width - (x + gdk_window_get_width(frame));
    const int bottom = outer.y + outer.height - (y + gdk_window_get_height(frame));
    return ScreenRect{std::max(0, x - outer.x), std::max(0, y - outer.y), std::max(0, right), std::max(0, bottom)};
}

// The modal dialog that holds the input now, if any, other than the window itself.
GtkWindow* ModalWindowOnTop(GtkWindow* except)
{
    GtkWidget* grab = gtk_grab_get_current();
    GtkWidget* toplevel = grab ? gtk_widget_get_toplevel(grab) : nullptr;
    if (!toplevel || !GTK_IS_WINDOW(toplevel) || GTK_WINDOW(toplevel) == except || !gtk_widget_get_visible(toplevel))
        return nullptr;
    return GTK_WINDOW(toplevel);
}

// A window is placed as it is realized, once its size is known and before it is first shown,
// so it never appears elsewhere first.
gboolean OnRealizeEmission(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
{
    const auto* rules = static_cast<const COwnWindows*>(data);
    if (count < 1)
        return TRUE;
    GObject* instance = G_OBJECT(g_value_get_object(&values[0]));
    if (!rules->IsOwnWindow(instance) || g_object_get_data(instance, kPlacedKey))
        return TRUE;
    g_object_set_data(instance, kPlacedKey, GINT_TO_POINTER(1));
    rules->Place(GTK_WINDOW(instance));
    return TRUE;  // stays installed
}

bool IsCloseKey(const GdkEventKey& event, GObject* window)
{
    const guint modifiers = event.state & gtk_accelerator_get_default_mod_mask();
    if ((event.keyval == GDK_KEY_w || event.keyval == GDK_KEY_W) && modifiers == GDK_CONTROL_MASK)
        return true;
    // A dialog's own key binding closes it on Escape already.
    return event.keyval == GDK_KEY_Escape && modifiers == 0 && !GTK_IS_DIALOG(window);
}

// Every key press reaches the window that holds the focus first; the close request follows
// once the key's handling is done, so no window goes in the middle of it.
gboolean OnKeyPressEmission(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
{
    const auto* rules = static_cast<const COwnWindows*>(data);
    if (count < 2)
        return TRUE;
    GObject* instance = G_OBJECT(g_value_get_object(&values[0]));
    auto* event = static_cast<GdkEventKey*>(g_value_get_boxed(&values[1]));
    if (!event || !rules->IsOwnWindow(instance) || !IsCloseKey(*event, instance))
        return TRUE;
    Glib::signal_idle().connect_once([window = GObjectPtr<GtkWindow>::Share(GTK_WINDOW(instance))] {
        if (gtk_widget_get_visible(GTK_WIDGET(window.get())))
            SendCloseRequest(window.get());
    });
    return TRUE;  // stays installed
}

guint RealizeSignal()
{
    return g_signal_lookup("realize", GTK_TYPE_WIDGET);
}

guint KeyPressSignal()
{
    return g_signal_lookup("key-press-event", GTK_TYPE_WIDGET);
}

}  // namespace

COwnWindows::COwnWindows(Gtk::Window& frame, Gtk::Widget& pageArea)
    : m_frame(frame.gobj())
    , m_pageArea(pageArea.gobj())
    , m_realizeHook(g_signal_add_emission_hook(RealizeSignal(), 0, OnRealizeEmission, this, nullptr))
    , m_keyPressHook(g_signal_add_emission_hook(KeyPressSignal(), 0, OnKeyPressEmission, this, nullptr))
{
    g_object_set_data(G_OBJECT(m_frame), kRulesKey, this);
}

COwnWindows::~COwnWindows()
{
    g_object_set_data(G_OBJECT(m_frame), kRulesKey, nullptr);
    g_signal_remove_emission_hook(KeyPressSignal(), m_keyPressHook);
    g_signal_remove_emission_hook(RealizeSignal(), m_realizeHook);
}

// The windows the rules are for: the program's top-level windows other than the frame, as
// ordinary or dialog windows (the mode indicator is a utility window that places itself; menus
// and tooltips are pop-ups).
bool COwnWindows::IsOwnWindow(GObject* instance) const
{
    if (!GTK_IS_WINDOW(instance) || GTK_WINDOW(instance) == m_frame)
        return false;
    GtkWindow* window = GTK_WINDOW(instance);
    if (gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL)
        return false;
    const GdkWindowTypeHint hint = gtk_window_get_type_hint(window);
    return hint == GDK_WINDOW_TYPE_HINT_NORMAL || hint == GDK_WINDOW_TYPE_HINT_DIALOG;
}

void COwnWindows::Place(GtkWindow* window) const
{
    // A window belongs to the modal dialog open now (a message box or a dialog opened from a
    // dialog stays above that dialog), else to the frame; one made for another window keeps it.
    GtkWindow* owner = gtk_window_get_transient_for(window);
    GtkWindow* modal = ModalWindowOnTop(window);
    if (modal && (!owner || owner == m_frame))
        gtk_window_set_transient_for(window, modal);
    else if (!owner)
        gtk_window_set_transient_for(window, m_frame);
    const std::optional<ScreenRect> area = PageAreaOnScreen(m_frame, m_pageArea);
    if (!area)
        return;  // no frame on the screen yet: the toolkit's own place
    const ScreenRect decoration = Decoration(m_frame);
    const int horizontal = decoration.left + decoration.right;
    const int vertical = decoration.top + decoration.bottom;
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    const Resizable resizable = gtk_window_get_resizable(window) ? Resizable::Yes : Resizable::No;
    const ScreenRect place =
        PlaceOverPageArea(*area, WindowExtent{width + horizontal, height + vertical}, resizable);
    const int placedWidth = place.Width() - horizontal;
    const int placedHeight = place.Height() - vertical;
    if (resizable == Resizable::Yes && (placedWidth != width || placedHeight != height))
        gtk_window_resize(window, std::max(placedWidth, 1), std::max(placedHeight, 1));
    gtk_window_set_position(window, GTK_WIN_POS_NONE);
    // Placed with the window manager's frame: its top-left corner goes where the frame's does.
    gtk_window_move(window, place.left, place.top);
}

void PlaceOverPageArea(Gtk::Window& window)
{
    // The rules are those of the frame that has them, whichever window this one belongs to now.
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        const auto* rules = static_cast<const COwnWindows*>(g_object_get_data(G_OBJECT(item->data), kRulesKey));
        if (rules && rules->IsOwnWindow(G_OBJECT(window.gobj()))) {
            rules->Place(window.gobj());
            return;
        }
    }
}

}  // namespace wayfend
