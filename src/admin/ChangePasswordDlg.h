// CChangePasswordDlg (dialog 183, "Change Password"): replaces the administrator password after
// the current one. The button is enabled while each entry holds at least 2 characters and no
// wait after wrong passwords is running; it is the default, so Enter in an entry presses it;
// Cancel and Escape leave. The third wrong current password in one opening ends the dialog, and
// every wrong one counts among the wrong administrator passwords in a row.
#pragma once

#include "admin/AdminHooks.h"
#include "admin/PasswordWaitLine.h"
#include "core/admin/AdminMode.h"

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <libintl.h>

#include <string>

namespace wayfend {

class CChangePasswordDlg : public Gtk::Dialog {
public:
    // Its messages are captioned with `captionHead`, the program's display name.
    CChangePasswordDlg(const AdminHooks& hooks, const AdminContext& admin, const std::string& captionHead);

    // Shows the dialog modally: OK once the new password is stored, cancel otherwise.
    int DoModal();
    // The new password after OK, for the password dialog to enter it.
    std::string NewPassword() const { return m_newPassword.get_text(); }

private:
    void on_entry_changed();
    // The "Change Password" button: checks, stores, and says how the dialog ends.
    DialogEnd on_change_clicked();

    AdminContext m_admin;
    const std::string& m_captionHead;
    Gtk::Label m_note{gettext("Passwords are CaSe SeNsiTive")};
    Gtk::Label m_currentLabel{gettext("Current password: ")};
    Gtk::Entry m_currentPassword;  // 1011
    Gtk::Label m_newLabel{gettext("New password:")};
    Gtk::Entry m_newPassword;  // 1021
    Gtk::Label m_confirmLabel{gettext("Confirm new password:")};
    Gtk::Entry m_confirmation;  // 1022
    CPasswordWaitLine m_wait{m_admin.guesses, [this] { on_entry_changed(); }};
    Gtk::Button* m_pChange = nullptr;  // 1023
    // Wrong current passwords in this opening.
    int m_nFailures = 0;
};

}  // namespace wayfend
