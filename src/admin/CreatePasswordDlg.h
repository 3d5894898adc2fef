// CCreatePasswordDlg (dialog 194, "Create a New Password"): sets the first administrator
// password. "Create Password" is enabled while both entries hold at least 2 characters; it is
// the default, so Enter in an entry presses it. The window has no close box; Cancel and Escape
// leave without a password. It is opened only where the password can be stored.
#pragma once

#include "admin/AdminHooks.h"
#include "core/admin/AdminMode.h"

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <libintl.h>

#include <string>

namespace wayfend {

class CCreatePasswordDlg : public Gtk::Dialog {
public:
    // Its messages are captioned with `captionHead`, the program's display name.
    CCreatePasswordDlg(const AdminHooks& hooks, const AdminContext& admin, const std::string& captionHead);

    // Shows the dialog modally: OK once the password is stored; cancel after Escape or when the
    // settings file could not be written.
    int DoModal();

private:
    void on_entry_changed();
    // The "Create Password" button: checks, stores, and says how the dialog ends.
    DialogEnd on_create_clicked();

    AdminContext m_admin;
    const std::string& m_captionHead;
    Gtk::Label m_explanation;  // 1028
    Gtk::Label m_note{gettext("Passwords are CaSe SeNsiTive")};
    Gtk::Label m_newLabel{gettext("New password:")};
    Gtk::Entry m_newPassword;  // 1021
    Gtk::Label m_confirmLabel{gettext("Confirm new password:")};
    Gtk::Entry m_confirmation;  // 1022
    Gtk::Button* m_pCreate = nullptr;  // 1023
};

}  // namespace wayfend
