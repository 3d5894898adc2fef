/*
 * Builds a small modal dialog around one text entry and keeps its outcome current while the user
 * types. Each change of the entry rewrites the stored result and decides whether OK can be
 * pressed, so nothing is left to compute when the dialog closes.
 */
#include "admin/AddGroupDlg.h"

#include "admin/DialogLayout.h"
#include "core/admin/WebsiteDialogRules.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"

namespace wayfend {

CAddGroupDlg::CAddGroupDlg(const AdminHooks& hooks)
{
    SetUpAdminDialog(*this, hooks, _("Add New Website Group"), /*resourceId=*/156);
    SetUpLabel(m_prompt);
    LabelControl(m_prompt, m_name);
    m_name.set_name("1009");
    m_name.set_max_length(static_cast<int>(kMaxGroupEntry));
    m_name.set_activates_default(true);
    get_content_area()->pack_start(m_prompt, Gtk::PACK_SHRINK);
    get_content_area()->pack_start(m_name, Gtk::PACK_SHRINK);
    m_pOk = add_button(_("OK"), Gtk::RESPONSE_OK);
    m_pOk->set_name("1");
    add_button(_("Cancel"), Gtk::RESPONSE_CANCEL)->set_name("2");
    set_default_response(Gtk::RESPONSE_OK);
    // An entry that starts empty emits no change signal, so OK has to be disabled here by hand.
    // The handler uses m_pOk, which is why it is connected after the button exists.
    m_pOk->set_sensitive(false);
    m_name.signal_changed().connect(sigc::mem_fun(*this, &CAddGroupDlg::on_entry_changed));
    show_all_children();
    m_name.grab_focus();
}

int CAddGroupDlg::DoModal()
{
    return run() == Gtk::RESPONSE_OK ? Gtk::RESPONSE_OK : Gtk::RESPONSE_CANCEL;
}

void CAddGroupDlg::on_entry_changed()
{
    // Tabs and line ends cannot be part of a group in the sites list file.
    m_result = EntryFieldText(m_name.get_text().raw(), kMaxGroupEntry);
    m_pOk->set_sensitive(IsNewGroupOkEnabled(m_name.get_text().raw()));
}

}  // namespace wayfend
