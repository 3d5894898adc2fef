// The look shared by the administration's dialogs: their margins and spacing, left-aligned
// labels, hidden-character password entries, and the modal window they are made as.
#pragma once

#include "admin/AdminHooks.h"

#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>

namespace wayfend {

inline constexpr int kDialogMargin = 10;
inline constexpr int kDialogSpacing = 6;

// Makes the dialog modal, captioned, transient for the hooks' main window when there is one,
// and not resizable; its content area gets the common margin and spacing. F1 in it asks for help with
// its resource id (the help context it sets while open wins).
void SetUpAdminDialog(Gtk::Dialog& dialog, const AdminHooks& hooks, const std::string& caption, unsigned resourceId);

// A label aligned to the left, as dialog statics are.
void SetUpLabel(Gtk::Label& label);

// An entry whose characters are hidden, holding at most `maxCharacters`.
void SetUpPasswordEntry(Gtk::Entry& entry, int maxCharacters);

}  // namespace wayfend
