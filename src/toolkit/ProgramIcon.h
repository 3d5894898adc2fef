// The program's icon, the same picture the package installs for the desktop, built into the
// program so its windows carry it wherever the program folder lies.
#pragma once

#include <gdkmm/pixbuf.h>

#include <vector>

namespace wayfend {

// The icon at the sizes window managers and task bars ask for; empty when it cannot be loaded.
const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& ProgramIcons();

// Makes the icon every window's default, for windows made from now on and those that exist.
void InstallProgramIcon();

}  // namespace wayfend
