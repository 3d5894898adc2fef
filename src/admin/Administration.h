// The administration as the rest of the program sees it: administrator mode on and off
// (command 32774), the Preferences dialog (command 32790), the Network Settings dialog (command
// 32801), the page view's capture, and the editing commands of the sites tree. The application
// makes it once, with the program's state and the hooks it needs.
#pragma once

#include "admin/AdminHooks.h"
#include "admin/TreeHooks.h"
#include "core/state/ProgramState.h"

#include <string>

namespace Gtk {
class Window;
}

namespace wayfend {

class CAdministration {
public:
    CAdministration(CProgramState& state, AdminHooks hooks);
    CAdministration(const CAdministration&) = delete;
    CAdministration& operator=(const CAdministration&) = delete;

    // The sites tree's toggle (32774) and its four editing commands, bound to this
    // administration, which must outlive the tree.
    TreeHooks MakeTreeHooks();

    // Command 32774: leaves administrator mode at once; otherwise asks for the password (dialog
    // 137), or for a first password when none is set (dialog 194). After every change of mode
    // the mode indicator is refreshed, the browser view marked for re-creation and the list
    // reloaded.
    void ToggleAdminMode();

    // The idle reset: administrator mode off, the browser view marked for re-creation and the
    // list reloaded, which shows the start page.
    void StartAfresh();

    // Command 32790 (PreferencesDlg.h), in administrator mode only; when OK stored another sites
    // list file, the list is read from it and the tree rebuilt (hook loadSitesList).
    void ShowPreferences();

    // Command 32801 (NetworkSettingsDlg.h): the dialog, modal over the owner; nothing outside
    // administrator mode.
    void ShowNetworkSettings(Gtk::Window& owner);

    // The page view's "Capture" button: the website dialog in add mode with the page's title,
    // cleaned, and address.
    void Capture(const std::string& title, const std::string& url);

    // The editing commands, each doing nothing outside administrator mode. The tree resolves its
    // target item (the right-clicked item, else the selected one) and checks its kind; these take
    // the website's id or the group item's label. Each returns 1 when its dialog or question was
    // shown, 0 when it stopped before (no list, not administrator mode, website gone).
    int AddWebsite(const std::string& title, const std::string& url);
    int ChangeWebsite(int id);                 // 32789
    int DeleteWebsite(int id);                 // 32788
    int RenameGroup(const std::string& name);  // 32792
    int DeleteGroup(const std::string& name);  // 32791

private:
    // Runs one edit on the sites list, when there is one.
    template <typename Edit>
    int WithEditor(Edit&& edit);

    CProgramState& m_state;
    AdminHooks m_hooks;
};

}  // namespace wayfend
