// The entries of the two dialogs that set a password, and what a password button's step does
// to them: empties them, moves the focus, stores the new password or shows the message.
#pragma once

#include "core/admin/AdminMode.h"

#include <gtkmm/entry.h>

namespace wayfend {

struct PasswordEntries {
    Gtk::Entry* current = nullptr;  // none in Create a New Password
    Gtk::Entry& newPassword;
    Gtk::Entry& confirmation;
};

// Carries out the step and says how the dialog ends. The new password is the one read before
// the step emptied anything; when it cannot be stored, the message of AfterPasswordWrite is
// shown, captioned with `captionHead` (the display name), and the dialog stays open or ends
// with cancel as that says.
DialogEnd ApplyPasswordStep(const AdminContext& admin, const std::string& captionHead, const PasswordStep& step,
    const PasswordEntries& entries, const std::string& newPassword);

}  // namespace wayfend
