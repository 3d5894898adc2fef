#include "admin/ChangePasswordDlg.h"

#include "admin/AdminHooks.h"
#include "admin/DialogLayout.h"
#include "admin/PasswordEntries.h"
#include "core/admin/AdminMode.h"
#include "core/admin/AdminPassword.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"

#include <gtkmm/box.h>
#include <gtkmm/grid.h>

namespace wayfend {

namespace {
// The response of the "Change Password" button, which closes the dialog only by itself.
constexpr int kChangeResponse = 1023;
}

CChangePasswordDlg::CChangePasswordDlg(const AdminHooks& hooks, const AdminContext& admin,
    const std::string& captionHead)
    : m_admin(admin)
    , m_captionHead(captionHead)
{
    SetUpAdminDialog(*this, hooks, _("Change Password"), /*resourceId=*/183);
    auto* grid = Gtk::manage(new CReadingOrderGrid);
    grid->set_row_spacing(kDialogSpacing);
    grid->set_column_spacing(kDialogSpacing);
    struct Row {
        Gtk::Label& label;
        Gtk::Entry& entry;
        const char* id;
    };
    const Row rows[] = {
        {m_currentLabel, m_currentPassword, "1011"},
        {m_newLabel, m_newPassword, "1021"},
        {m_confirmLabel, m_confirmation, "1022"},
    };
    SetUpLabel(m_note);
    grid->attach(m_note, 0, 0, 2, 1);
    int top = 1;
    for (const Row& row : rows) {
        SetUpLabel(row.label);
        LabelControl(row.label, row.entry);
        SetUpPasswordEntry(row.entry, kMaxPasswordEntry);
        row.entry.set_name(row.id);
        row.entry.signal_changed().connect(sigc::mem_fun(*this, &CChangePasswordDlg::on_entry_changed));
        // Enter presses the default button, "Change Password", while it is enabled.
        row.entry.set_activates_default(true);
        grid->attach(row.label, 0, top, 1, 1);
        grid->attach(row.entry, 1, top, 1, 1);
        ++top;
    }
    grid->attach(m_wait, 0, top, 2, 1);
    get_content_area()->pack_start(*grid, Gtk::PACK_SHRINK);

    m_pChange = add_button(_("Change Password"), kChangeResponse);
    m_pChange->set_name("1023");
    add_button(_("Cancel"), Gtk::RESPONSE_CANCEL)->set_name("2");
    set_default_response(kChangeResponse);
    show_all_children();
    m_wait.Refresh();
    on_entry_changed();
    m_currentPassword.grab_focus();
}

int CChangePasswordDlg::DoModal()
{
    // The "Change Password" button ends a run; the dialog stays up unless the button decides
    // how it ends. Escape, Cancel and the close box end it with cancel.
    for (;;) {
        const int result = run();
        if (result == kChangeResponse && !m_pChange->is_sensitive())
            continue;  // Enter while the button is disabled
        if (result != kChangeResponse)
            return Gtk::RESPONSE_CANCEL;
        const DialogEnd end = on_change_clicked();
        if (end != DialogEnd::StayOpen)
            return end == DialogEnd::Ok ? Gtk::RESPONSE_OK : Gtk::RESPONSE_CANCEL;
    }
}

void CChangePasswordDlg::on_entry_changed()
{
    if (!m_pChange)
        return;  // the wait line reports before the button is made
    m_pChange->set_sensitive(!m_wait.Waiting()
        && IsChangePasswordEnabled(
            m_currentPassword.get_text().raw(), m_newPassword.get_text().raw(), m_confirmation.get_text().raw()));
}

DialogEnd CChangePasswordDlg::on_change_clicked()
{
    const std::string newPassword = m_newPassword.get_text();
    const bool currentValid = CheckAdminPassword(m_admin, m_currentPassword.get_text().raw(),
        PasswordAsker::ChangePassword);
    const PasswordStep step = ChangePasswordStep(currentValid, newPassword, m_confirmation.get_text().raw(),
        m_nFailures);
    const DialogEnd end = ApplyPasswordStep(m_admin, m_captionHead, step,
        {&m_currentPassword, m_newPassword, m_confirmation}, newPassword);
    m_wait.Refresh();
    return end;
}

}  // namespace wayfend
