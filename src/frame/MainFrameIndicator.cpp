// Where the main frame puts the mode indicator: over its top-right corner, clear of its title
// bar and of the controls a user clicks there, and only while the program is the active
// application. The frame moves it on every change of its size, place, layout and activation.
#include "frame/MainFrame.h"

#include "toolkit/Commands.h"

namespace wayfend {

bool CMainFrame::on_configure_event(GdkEventConfigure* event)
{
    bool handled = Gtk::Window::on_configure_event(event);
    RepositionIndicator(is_active());
    return handled;
}

bool CMainFrame::on_focus_in_event(GdkEventFocus* event)
{
    bool handled = Gtk::Window::on_focus_in_event(event);
    RepositionIndicator(true);
    return handled;
}

bool CMainFrame::on_focus_out_event(GdkEventFocus* event)
{
    bool handled = Gtk::Window::on_focus_out_event(event);
    // The indicator shows only while the program is the active application. Whether the focus
    // went to another window of the program is known only once that window has had its own
    // focus event, which the toolkit handles before the program goes idle.
    PostToTarget(*this, [this] {
        if (!IsProgramActive())
            RepositionIndicator(false);
    });
    return handled;
}

bool CMainFrame::IsProgramActive()
{
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (window->is_active())
            return true;
    }
    return false;
}

void CMainFrame::RepositionIndicator(bool visible)
{
    Glib::RefPtr<Gdk::Window> window = get_window();
    if (!visible || !window) {
        m_modeIndicator.Reposition(ScreenRect{}, FrameLayout{});
        return;
    }
    // The frame with the window manager's title bar and borders, where there is one.
    Gdk::Rectangle frame;
    window->get_frame_extents(frame);
    m_modeIndicator.Reposition(ScreenRect{frame.get_x(), frame.get_y(), frame.get_x() + frame.get_width(),
                               frame.get_y() + frame.get_height()},
        ControlsLayout());
}

void CMainFrame::RequestIndicatorReposition()
{
    if (m_indicatorReposition.connected())
        return;
    m_indicatorReposition = Glib::signal_idle().connect([this] {
        if (IsProgramActive())
            RepositionIndicator(true);
        return false;
    });
}

namespace {

// The widgets a user clicks or types into; the page itself and the tree are not among them (the
// indicator floats over the page's corner, the tree lies at the other side).
bool IsControl(GtkWidget* widget)
{
    return GTK_IS_BUTTON(widget) || GTK_IS_ENTRY(widget) || GTK_IS_COMBO_BOX(widget) ||
        (GTK_IS_MENU_ITEM(widget) && GTK_IS_MENU_BAR(gtk_widget_get_parent(widget))) ||
        (GTK_IS_TOOL_ITEM(widget) && !GTK_IS_SEPARATOR_TOOL_ITEM(widget));
}

void CollectControls(GtkWidget* widget, GtkWidget* toplevel, int originX, int originY,
    std::vector<ScreenRect>& controls)
{
    if (!gtk_widget_is_drawable(widget) || GTK_IS_TREE_VIEW(widget))
        return;
    if (IsControl(widget)) {
        int x = 0, y = 0;
        if (gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &x, &y)) {
            controls.push_back(ScreenRect{originX + x, originY + y, originX + x + gtk_widget_get_allocated_width(widget),
                originY + y + gtk_widget_get_allocated_height(widget)});
        }
        return;
    }
    if (!GTK_IS_CONTAINER(widget))
        return;
    g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child; child = child->next)
        CollectControls(GTK_WIDGET(child->data), toplevel, originX, originY, controls);
}

}  // namespace

FrameLayout CMainFrame::ControlsLayout()
{
    FrameLayout layout;
    Glib::RefPtr<Gdk::Window> window = get_window();
    if (!window)
        return layout;
    int x = 0, y = 0;
    window->get_origin(x, y);
    layout.clientArea = ScreenRect{x, y, x + get_allocated_width(), y + get_allocated_height()};
    CollectControls(GTK_WIDGET(m_layout.gobj()), GTK_WIDGET(gobj()), x, y, layout.controls);
    return layout;
}

}  // namespace wayfend
