// The administration as the rest of the program sees it: administrator mode on and off
// (command 32774), the Preferences dialog (command 32790), the page view's capture, and the
// editing commands of the sites tree. Start-up installs it once with the hooks it needs.
#pragma once

#include "admin/AdminHooks.h"

#include <string>

namespace wayfend {

// Keeps the hooks, gives the page view's "Capture" button its destination (the website dialog
// in add mode with the page's title, cleaned, and address) and sets the sites tree's hooks:
// its toggle (32774) and its four editing commands.
void InstallAdministration(AdminHooks hooks);

// Command 32774: leaves administrator mode at once; otherwise asks for the password (dialog
// 137), or for a first password when none is set (dialog 194). After every change of mode the
// mode indicator is refreshed, the browser view marked for re-creation and the list reloaded.
void ToggleAdminMode();

// The idle reset: administrator mode off, the browser view marked for re-creation and the list
// reloaded, which shows the start page.
void StartAfresh();

// Command 32790 (PreferencesDlg.h).
void ShowPreferences();

// The editing commands, each doing nothing outside administrator mode. The tree resolves its
// target item (the right-clicked item, else the selected one) and checks its kind; these take
// the website's id or the group item's label. Each returns 1 when its dialog or question was
// shown, 0 when it stopped before (no list, not administrator mode, website gone).
int AddWebsite(const std::string& title, const std::string& url);
int ChangeWebsite(int id);     // 32789
int DeleteWebsite(int id);     // 32788
int RenameGroup(const std::string& name);  // 32792
int DeleteGroup(const std::string& name);  // 32791

}  // namespace wayfend
