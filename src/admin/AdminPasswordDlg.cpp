#include "admin/AdminPasswordDlg.h"

#include "admin/ChangePasswordDlg.h"
#include "admin/DialogLayout.h"
#include "core/admin/AdminMode.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"
#include "toolkit/MessageBox.h"

#include <gtkmm/box.h>

namespace wayfend {

namespace {
constexpr int kPasswordWidthChars = 24;
}

CAdminPasswordDlg::CAdminPasswordDlg(const AdminHooks& hooks, const AdminContext& admin, const std::string& captionHead)
    : m_hooks(hooks)
    , m_admin(admin)
    , m_captionHead(captionHead)
    , m_adminMode(admin.adminMode)
{
    SetUpAdminDialog(*this, hooks, _("Wayfend Administrator"), /*resourceId=*/137);
    SetUpLabel(m_prompt);
    LabelControl(m_prompt, m_password);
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
    content->pack_start(m_wait, Gtk::PACK_SHRINK);
    content->pack_start(m_changePassword, Gtk::PACK_SHRINK);
    m_pOk = add_button(_("OK"), Gtk::RESPONSE_OK);
    m_pOk->set_name("1");
    add_button(_("Cancel"), Gtk::RESPONSE_CANCEL)->set_name("2");
    set_default_response(Gtk::RESPONSE_OK);

    m_changePassword.signal_clicked().connect(sigc::mem_fun(*this, &CAdminPasswordDlg::on_change_password_clicked));
    show_all_children();
    m_wait.Refresh();
    m_password.grab_focus();
}

int CAdminPasswordDlg::DoModal()
{
    for (;;) {
        const int result = run();
        // No try is taken while one must wait (OK is greyed then; this holds for any other way
        // to answer OK as well).
        if (result == Gtk::RESPONSE_OK && m_wait.Waiting())
            continue;
        // The entry is compared exactly; a wrong password simply leaves the mode off.
        if (result == Gtk::RESPONSE_OK)
            m_adminMode = AdminModeForPassword(m_admin, m_password.get_text().raw());
        return result;
    }
}

void CAdminPasswordDlg::on_wait_changed()
{
    if (m_pOk)
        m_pOk->set_sensitive(!m_wait.Waiting());
}

void CAdminPasswordDlg::on_change_password_clicked()
{
    // Nothing typed into Change Password could be stored: say so before anything is typed.
    if (const std::optional<std::string> refusal = PasswordStoreRefusal(m_admin)) {
        ShowMessageBox(m_captionHead, *refusal);
        m_password.grab_focus();
        return;
    }
    CChangePasswordDlg change(m_hooks, m_admin, m_captionHead);
    const bool changed = change.DoModal() == Gtk::RESPONSE_OK;
    // Wrong current passwords in Change Password count here as well.
    m_wait.Refresh();
    if (changed) {
        m_password.set_text(change.NewPassword());
        response(Gtk::RESPONSE_OK);
    }
    m_password.grab_focus();
}

}  // namespace wayfend
