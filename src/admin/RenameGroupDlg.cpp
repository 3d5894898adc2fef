#include "admin/RenameGroupDlg.h"

#include "admin/DialogLayout.h"
#include "core/admin/WebsiteDialogRules.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"

namespace wayfend {

CRenameGroupDlg::CRenameGroupDlg(const AdminHooks& hooks, const std::string& oldName, RenameOk onOk)
    : m_onOk(std::move(onOk))
{
    SetUpAdminDialog(*this, hooks, _("Rename a Website Group"), /*resourceId=*/157);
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
    // Showing the old name counts as a change, so OK follows its rule from the start.
    m_name.signal_changed().connect(sigc::mem_fun(*this, &CRenameGroupDlg::on_entry_changed));
    m_nameBytes.Show(m_name, oldName);
    on_entry_changed();
    show_all_children();
    m_name.grab_focus();
}

int CRenameGroupDlg::DoModal()
{
    for (;;) {
        if (run() != Gtk::RESPONSE_OK)
            return Gtk::RESPONSE_CANCEL;
        // An untouched entry is read back as the old name's own bytes, not their display form.
        // Without a callback, OK ends the dialog as a cancel.
        const DialogEnd end = m_onOk ? m_onOk(EntryFieldText(m_nameBytes.Read(m_name), kMaxGroupEntry))
                                     : DialogEnd::Cancel;
        if (end != DialogEnd::StayOpen)
            return end == DialogEnd::Ok ? Gtk::RESPONSE_OK : Gtk::RESPONSE_CANCEL;
    }
}

void CRenameGroupDlg::on_entry_changed()
{
    m_pOk->set_sensitive(IsRenameGroupOkEnabled(m_name.get_text().raw()));
}

}  // namespace wayfend
