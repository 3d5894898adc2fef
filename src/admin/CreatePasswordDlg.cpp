#include "admin/CreatePasswordDlg.h"

#include "admin/DialogLayout.h"
#include "admin/PasswordEntries.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"

#include <gtkmm/box.h>
#include <gtkmm/grid.h>

namespace wayfend {

namespace {

constexpr int kCreateResponse = 1023;
// Three lines; the line breaks are the dialog's own.
constexpr const char* kExplanation =
    N_("You will need a password to turn on Administrator mode.\r\n"
       "Administrator mode allows you to change the list of websites that Wayfend users may visit.\r\n"
       "You can get more information about Administrator mode by using the Help menu.");

// GTK breaks lines at "\n" alone; a "\r" would show as a stray character.
std::string WithoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

}  // namespace

CCreatePasswordDlg::CCreatePasswordDlg(const AdminHooks& hooks, const AdminContext& admin,
    const std::string& captionHead)
    : m_admin(admin)
    , m_captionHead(captionHead)
{
    SetUpAdminDialog(*this, hooks, _("Create a New Password"), /*resourceId=*/194);
    // No close box where the window manager reads the toolkit's hint; openbox draws one anyway
    // (it never lets the hint remove it), and there a close request is the same as Escape.
    set_deletable(false);
    m_explanation.set_text(WithoutCarriageReturns(_(kExplanation)));
    m_explanation.set_name("1028");
    SetUpLabel(m_explanation);
    SetUpLabel(m_note);

    auto* grid = Gtk::manage(new CReadingOrderGrid);
    grid->set_row_spacing(kDialogSpacing);
    grid->set_column_spacing(kDialogSpacing);
    grid->attach(m_explanation, 0, 0, 2, 1);
    grid->attach(m_note, 0, 1, 2, 1);
    struct Row {
        Gtk::Label& label;
        Gtk::Entry& entry;
        const char* id;
    };
    const Row rows[] = {{m_newLabel, m_newPassword, "1021"}, {m_confirmLabel, m_confirmation, "1022"}};
    int top = 2;
    for (const Row& row : rows) {
        SetUpLabel(row.label);
        LabelControl(row.label, row.entry);
        SetUpPasswordEntry(row.entry, kMaxPasswordEntry);
        row.entry.set_name(row.id);
        row.entry.signal_changed().connect(sigc::mem_fun(*this, &CCreatePasswordDlg::on_entry_changed));
        // Enter presses the default button, "Create Password", while it is enabled.
        row.entry.set_activates_default(true);
        grid->attach(row.label, 0, top, 1, 1);
        grid->attach(row.entry, 1, top, 1, 1);
        ++top;
    }
    get_content_area()->pack_start(*grid, Gtk::PACK_SHRINK);

    m_pCreate = add_button(_("Create Password"), kCreateResponse);
    m_pCreate->set_name("1023");
    add_button(_("Cancel"), Gtk::RESPONSE_CANCEL)->set_name("2");
    set_default_response(kCreateResponse);
    show_all_children();
    on_entry_changed();
    m_newPassword.grab_focus();
}

int CCreatePasswordDlg::DoModal()
{
    for (;;) {
        const int result = run();
        if (result == kCreateResponse && !m_pCreate->is_sensitive())
            continue;  // Enter while the button is disabled
        if (result != kCreateResponse)
            return Gtk::RESPONSE_CANCEL;
        const DialogEnd end = on_create_clicked();
        if (end != DialogEnd::StayOpen)
            return end == DialogEnd::Ok ? Gtk::RESPONSE_OK : Gtk::RESPONSE_CANCEL;
    }
}

void CCreatePasswordDlg::on_entry_changed()
{
    m_pCreate->set_sensitive(IsCreatePasswordEnabled(m_newPassword.get_text().raw(), m_confirmation.get_text().raw()));
}

DialogEnd CCreatePasswordDlg::on_create_clicked()
{
    const std::string newPassword = m_newPassword.get_text();
    const PasswordStep step = CreatePasswordStep(newPassword, m_confirmation.get_text().raw());
    return ApplyPasswordStep(m_admin, m_captionHead, step, {nullptr, m_newPassword, m_confirmation}, newPassword);
}

}  // namespace wayfend
