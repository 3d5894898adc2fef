/*
 * Draws one SVG from the built-in resources at each listed size, then gives that one list to GTK
 * as the default and to the windows already open.
 */
#include "toolkit/ProgramIcon.h"

#include <glibmm/error.h>
#include <gtkmm/window.h>

#include <iostream>

namespace wayfend {

namespace {
constexpr const char* kIconResource = "/org/wayfend/icons/wayfend.svg";
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128};
}  // namespace

const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& ProgramIcons()
{
    // Drawn on the first call only, so a failure is also kept: later calls return the same empty
    // list without another try.
    static const std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons = [] {
        std::vector<Glib::RefPtr<Gdk::Pixbuf>> drawn;
        try {
            for (int size : kIconSizes)
                drawn.push_back(Gdk::Pixbuf::create_from_resource(kIconResource, size, size));
        } catch (const Glib::Error& error) {
            std::cerr << "the program's icon cannot be drawn: " << error.what() << std::endl;
            // A failure at one size drops those already drawn, so callers get either every size or
            // none.
            drawn.clear();
        }
        return drawn;
    }();
    return icons;
}

void InstallProgramIcon()
{
    const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& icons = ProgramIcons();
    if (icons.empty())
        return;
    Gtk::Window::set_default_icon_list(icons);
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        window->set_icon_list(icons);
}

}  // namespace wayfend
