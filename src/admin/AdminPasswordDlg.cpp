/*
 * Asks for the password and writes the outcome straight into g_bAdminMode while the response is
 * handled, so the mode is settled before DoModal returns. The OK button and a successful password
 * change both pass through on_response, which keeps the decision in one place.
 */
#include "admin/AdminPasswordDlg.h"

#include "core/admin/AdminMode.h"
#include "admin/ChangePasswordDlg.h"
#include "admin/DialogLayout.h"
#include "core/settings/AppSettings.h"

#include <gtkmm/box.h>

namespace wayfend {

namespace {
constexpr int kPasswordWidthChars = 24;
}

CAdminPasswordDlg::CAdminPasswordDlg()
{
    SetUpAdminDialog(*this, "Wayfend Administrator", /*resourceId=*/137);
    SetUpLabel(m_prompt);
    SetUpPasswordEntry(m_password, kMaxPasswordEntry);
    m_password.set_width_chars(kPasswordWidthChars);
    m_password.set_name("1011");
    // OK is the default button: Enter in the entry presses it.
    m_password.set_activates_default(true);
    m_changePassword.set_name("1023");
    m_changePassword.set_halign(Gtk::ALIGN_START);

    Gtk::Box* content = get_content_area();
    content->pack_start(m_prompt, Gtk::PACK_SHRINK);
    content->pack_start(m_password, Gtk::PACK_SHRINK);
    content->pack_start(m_changePassword, Gtk::PACK_SHRINK);
    add_button("OK", Gtk::RESPONSE_OK)->set_name("1");
    add_button("Cancel", Gtk::RESPONSE_CANCEL)->set_name("2");
    set_default_response(Gtk::RESPONSE_OK);

    m_changePassword.signal_clicked().connect(sigc::mem_fun(*this, &CAdminPasswordDlg::on_change_password_clicked));
    show_all_children();
    m_password.grab_focus();
}

int CAdminPasswordDlg::DoModal()
{
    return run();
}

void CAdminPasswordDlg::on_response(int responseId)
{
    // The entry is compared exactly; a wrong password simply leaves the mode off.
    if (responseId == Gtk::RESPONSE_OK)
        g_bAdminMode = AdminModeForPassword(m_password.get_text().raw());
    Gtk::Dialog::on_response(responseId);
}

void CAdminPasswordDlg::on_change_password_clicked()
{
    CChangePasswordDlg change;
    if (change.DoModal() == Gtk::RESPONSE_OK) {
        // The new password must be in the entry before response() is called: that runs on_response
        // at once, which compares the entry's text.
        m_password.set_text(change.NewPassword());
        response(Gtk::RESPONSE_OK);
    }
    // After a cancelled change this dialog is still running, so the focus goes back to the entry
    // for another try.
    m_password.grab_focus();
}

}  // namespace wayfend
