/*
 * Loads the icon's sizes from the built-in resources on the first request and keeps that one list
 * for the rest of the run. Installing hands it to GTK as the default and then to each toplevel
 * that exists already; with an empty list it changes nothing.
 */
#include "toolkit/ProgramIcon.h"

#include <glibmm/error.h>
#include <gtkmm/window.h>

#include <iostream>
#include <string>

namespace wayfend {

namespace {
// The icon in each size, drawn at build time (resources/CMakeLists.txt): decoding a PNG needs
// no SVG renderer at start.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128};
}  // namespace

const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& ProgramIcons()
{
    static const std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons = [] {
        std::vector<Glib::RefPtr<Gdk::Pixbuf>> drawn;
        try {
            for (int size : kIconSizes)
                drawn.push_back(Gdk::Pixbuf::create_from_resource("/org/wayfend/icons/wayfend-" + std::to_string(size) + ".png"));
        } catch (const Glib::Error& error) {
            std::cerr << "the program's icon cannot be drawn: " << error.what() << std::endl;
            // One size that fails drops those already loaded, so callers get the full set or none,
            // and the load is not tried again.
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
