// CRenameGroupDlg (dialog 157, "Rename a Website Group"): a new name for a group. The entry
// starts with the old name; OK is enabled from 3 characters (never for white space alone) and
// hands the name to the rename, which closes the dialog or keeps it open.
#pragma once

#include "admin/AdminHooks.h"
#include "admin/ShownBytes.h"
#include "core/admin/AdminMode.h"

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <libintl.h>

#include <functional>
#include <string>

namespace wayfend {

class CRenameGroupDlg : public Gtk::Dialog {
public:
    // `onOk` gets the entered name and says how the dialog ends.
    using RenameOk = std::function<DialogEnd(const std::string& typed)>;
    CRenameGroupDlg(const AdminHooks& hooks, const std::string& oldName, RenameOk onOk);

    int DoModal();

private:
    void on_entry_changed();

    RenameOk m_onOk;
    Gtk::Label m_prompt{gettext("New website group name:")};
    Gtk::Entry m_name;  // 1009
    CShownBytes m_nameBytes;
    Gtk::Button* m_pOk = nullptr;
};

}  // namespace wayfend
