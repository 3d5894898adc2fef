// CAdminPasswordDlg (dialog 137, "Wayfend Administrator"): asks for the administrator password
// and turns administrator mode on when it is right. A wrong password shows nothing and leaves
// the mode off; Cancel leaves it as it was. After several wrong passwords in a row the next try
// waits: OK is held back and the dialog says for how long. "Change Password..." replaces the
// password and, when that succeeds, enters administrator mode with the new one; where no new
// password could be stored it says so at once instead.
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

class CAdminPasswordDlg : public Gtk::Dialog {
public:
    // The dialog sets the administrator mode of `admin`. Its messages are captioned with
    // `captionHead`, the program's display name.
    CAdminPasswordDlg(const AdminHooks& hooks, const AdminContext& admin, const std::string& captionHead);

    // Shows the dialog modally; on OK administrator mode is on for the right password, else off.
    int DoModal();

private:
    void on_change_password_clicked();
    void on_wait_changed();

    const AdminHooks& m_hooks;
    AdminContext m_admin;
    const std::string& m_captionHead;
    bool& m_adminMode;
    Gtk::Label m_prompt{gettext("Enter password:")};
    Gtk::Entry m_password;  // 1011
    CPasswordWaitLine m_wait{m_admin.guesses, [this] { on_wait_changed(); }};
    Gtk::Button m_changePassword{gettext("Change Password...")};  // 1023
    Gtk::Button* m_pOk = nullptr;  // 1
};

}  // namespace wayfend
