// CAdminPasswordDlg (dialog 137, "Wayfend Administrator"): asks for the administrator password
// and turns administrator mode on when it is right. A wrong password shows nothing and leaves
// the mode off; Cancel leaves it as it was. "Change Password..." replaces the password and, when
// that succeeds, enters administrator mode with the new one.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

namespace wayfend {

class CAdminPasswordDlg : public Gtk::Dialog {
public:
    CAdminPasswordDlg();

    // Shows the dialog modally; on OK g_bAdminMode is 1 for the right password, else 0.
    int DoModal();

protected:
    void on_response(int responseId) override;

private:
    void on_change_password_clicked();

    Gtk::Label m_prompt{"Enter password:"};
    Gtk::Entry m_password;  // 1011
    Gtk::Button m_changePassword{"Change Password..."};  // 1023
};

}  // namespace wayfend
