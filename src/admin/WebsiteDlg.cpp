/*
 * Runs a modal form over data the caller owns, until the rules in WebsiteDialogOk accept the
 * answer or the user leaves. The constructor fills the group list and the entries; picking or
 * adding a group writes it to the data at once, while title and url are read only when OK is
 * pressed. The data can therefore hold a changed group even after a cancel. Hooks, caption and
 * data are kept by reference and must outlive the dialog.
 */
#include "admin/WebsiteDlg.h"

#include "admin/AddGroupDlg.h"
#include "admin/DialogLayout.h"
#include "core/sites/SitesList.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"
#include "toolkit/MessageBox.h"

#include <gtkmm/grid.h>

namespace wayfend {

namespace {
// The entries' width in characters; they scroll horizontally beyond it.
constexpr int kEntryWidthChars = 48;
}  // namespace

CWebsiteDlg::CWebsiteDlg(const AdminHooks& hooks, const std::string& captionHead, WebsiteDialogMode mode,
    const CSitesList& list, WebsiteDialogData& data)
    : m_hooks(hooks)
    , m_captionHead(captionHead)
    , m_mode(mode)
    , m_data(data)
    , m_helpContext(std::make_unique<CHelpContextScope>(hooks, WebsiteDialogHelpContext(mode)))
{
    SetUpAdminDialog(*this, hooks, WebsiteDialogCaption(mode), /*resourceId=*/136);
    m_groups.set_name("1014");
    m_addGroup.set_name("1015");
    m_title.set_name("1010");
    m_url.set_name("1001");
    m_title.set_max_length(static_cast<int>(kMaxTitleEntry));
    m_url.set_max_length(static_cast<int>(kMaxUrlEntry));
    m_title.set_width_chars(kEntryWidthChars);
    m_url.set_width_chars(kEntryWidthChars);
    m_title.set_activates_default(true);
    m_url.set_activates_default(true);
    // Each entry is filled through its CShownBytes, and on_ok reads it back through the same
    // object, so the pairs must stay matched.
    m_titleBytes.Show(m_title, m_data.title);
    m_urlBytes.Show(m_url, m_data.url);
    list.FillGroupCombo(m_groups);

    auto* grid = Gtk::manage(new CReadingOrderGrid);
    grid->set_row_spacing(kDialogSpacing);
    grid->set_column_spacing(kDialogSpacing);
    for (Gtk::Label* label : {&m_groupLabel, &m_titleLabel, &m_urlLabel})
        SetUpLabel(*label);
    LabelControl(m_groupLabel, m_groups);
    LabelControl(m_titleLabel, m_title);
    LabelControl(m_urlLabel, m_url);
    grid->attach(m_groupLabel, 0, 0, 1, 1);
    grid->attach(m_groups, 1, 0, 1, 1);
    grid->attach(m_addGroup, 2, 0, 1, 1);
    grid->attach(m_titleLabel, 0, 1, 1, 1);
    grid->attach(m_title, 1, 1, 2, 1);
    grid->attach(m_urlLabel, 0, 2, 1, 1);
    grid->attach(m_url, 1, 2, 2, 1);
    get_content_area()->pack_start(*grid, Gtk::PACK_SHRINK);

    m_pOk = add_button(_("OK"), Gtk::RESPONSE_OK);
    m_pOk->set_name("1");
    add_button(_("Cancel"), Gtk::RESPONSE_CANCEL)->set_name("2");
    set_default_response(Gtk::RESPONSE_OK);
    show_all_children();

    // Needs the rows FillGroupCombo has added above. Add has no earlier group to select.
    if (mode != WebsiteDialogMode::Add)
        m_groups.SelectString(m_data.group);
    // The entries become read-only instead of insensitive, so their text can still be selected and
    // copied. This block must follow show_all_children, which would show the hidden button again.
    if (mode == WebsiteDialogMode::Delete) {
        m_groups.set_sensitive(false);
        m_title.set_editable(false);
        m_url.set_editable(false);
        m_pOk->set_label(_("Delete"));
        m_addGroup.hide();
    }
    // Connected after the initial selection, so filling the list cannot reach on_group_picked and
    // overwrite the caller's group.
    m_groups.signal_picked().connect(sigc::mem_fun(*this, &CWebsiteDlg::on_group_picked));
    m_addGroup.signal_clicked().connect(sigc::mem_fun(*this, &CWebsiteDlg::on_add_group_clicked));
    UpdateOkButton();
}

CWebsiteDlg::~CWebsiteDlg() = default;

int CWebsiteDlg::DoModal()
{
    // OK may keep the dialog open (incomplete data); every other answer ends it with cancel.
    for (;;) {
        if (run() != Gtk::RESPONSE_OK)
            return Gtk::RESPONSE_CANCEL;
        // The dialog is not hidden between two runs, so after a refused OK the user finds the
        // entries as they were.
        if (on_ok() == DialogEnd::Ok)
            return Gtk::RESPONSE_OK;
    }
}

void CWebsiteDlg::UpdateOkButton()
{
    m_pOk->set_sensitive(IsWebsiteOkEnabled(m_groups.HasSelection(), m_title.get_text().raw(), m_url.get_text().raw()));
}

void CWebsiteDlg::on_group_picked()
{
    m_data.group = m_groups.SelectedGroup();
    UpdateOkButton();
}

void CWebsiteDlg::on_add_group_clicked()
{
    CAddGroupDlg addGroup(m_hooks);
    if (addGroup.DoModal() == Gtk::RESPONSE_OK) {
        m_data.group = addGroup.Result();
        // A group already in the list is only selected, so entering its name again adds no second
        // row. A new one goes into this list and the data; the sites list itself is not touched
        // here.
        if (m_groups.FindStringExact(m_data.group) < 0)
            m_groups.AddString(m_data.group);
        m_groups.SelectString(m_data.group);
    }
    UpdateOkButton();
}

DialogEnd CWebsiteDlg::on_ok()
{
    // The only place where the typed title and url leave the entries for the rules; the group is
    // taken from the list's selection, not from m_data.
    const WebsiteOkStep step = WebsiteDialogOk(m_mode, m_data, m_titleBytes.Read(m_title), m_urlBytes.Read(m_url),
        m_groups.SelectedGroup());
    if (!step.message.empty())
        ShowMessageBox(m_captionHead, step.message);
    return step.end;
}

}  // namespace wayfend
