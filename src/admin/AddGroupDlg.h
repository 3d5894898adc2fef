// CAddGroupDlg (dialog 156, "Add New Website Group"): asks for the name of a new group for the
// website dialog. OK is enabled from 2 characters; the name is handed back as typed.
#pragma once

#include "admin/AdminHooks.h"

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <libintl.h>

#include <string>

namespace wayfend {

class CAddGroupDlg : public Gtk::Dialog {
public:
    explicit CAddGroupDlg(const AdminHooks& hooks);

    int DoModal();
    // The new group's name after OK, within the group field's width.
    const std::string& Result() const { return m_result; }

private:
    void on_entry_changed();

    Gtk::Label m_prompt{gettext("New website group name:")};
    Gtk::Entry m_name;  // 1009
    Gtk::Button* m_pOk = nullptr;
    std::string m_result;
};

}  // namespace wayfend
