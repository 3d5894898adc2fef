// CWebsiteDlg (dialog 136): adds, changes or deletes a website. The caller fills the data
// (group, title, url) and reads it back after OK. OK is enabled while a group is selected and
// neither entry is empty, asked at opening, on a pick from the group list and after
// "Add New Group ..."; typing does not ask, so OK still checks the data itself.
#pragma once

#include "admin/AdminHooks.h"
#include "admin/GroupCombo.h"
#include "admin/ShownBytes.h"
#include "core/admin/WebsiteDialogRules.h"

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <libintl.h>

#include <memory>

namespace wayfend {

class CSitesList;

class CWebsiteDlg : public Gtk::Dialog {
public:
    // Its messages are captioned with `captionHead`, the program's display name.
    CWebsiteDlg(const AdminHooks& hooks, const std::string& captionHead, WebsiteDialogMode mode, const CSitesList& list,
        WebsiteDialogData& data);
    ~CWebsiteDlg() override;

    // Shows the dialog modally: OK with the data filled in, or cancel.
    int DoModal();

private:
    void UpdateOkButton();
    void on_group_picked();
    void on_add_group_clicked();
    // OK: says how the dialog ends.
    DialogEnd on_ok();

    const AdminHooks& m_hooks;
    const std::string& m_captionHead;
    WebsiteDialogMode m_mode;
    WebsiteDialogData& m_data;
    std::unique_ptr<CHelpContextScope> m_helpContext;

    Gtk::Label m_groupLabel{gettext("Group:")};
    CGroupCombo m_groups;  // 1014
    Gtk::Button m_addGroup{gettext("Add New Group ...")};  // 1015
    Gtk::Label m_titleLabel{gettext("Title:")};
    Gtk::Entry m_title;  // 1010
    CShownBytes m_titleBytes;
    Gtk::Label m_urlLabel{gettext("Website:")};
    Gtk::Entry m_url;  // 1001
    CShownBytes m_urlBytes;
    Gtk::Button* m_pOk = nullptr;  // 1
};

}  // namespace wayfend
