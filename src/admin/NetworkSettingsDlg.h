// CNetworkSettingsDlg (dialog 196, "Network Settings"): prepares the program for other
// computers of the local network. It shows the program folder, shares it as "WayfendShare"
// (Samba user share: everyone reads, only the folder's owner may change it) and opens the
// desktop's network settings where the desktop has them.
#pragma once

#include "admin/AdminHooks.h"
#include "core/state/ProgramState.h"

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>
#include <libintl.h>

#include <string>

namespace wayfend {

inline constexpr unsigned kNetworkSettingsHelpContext = 196;

// Shares the program folder; true when a new share was made. Nothing is done when the folder
// is shared already; a failed request is shown in a message box (captioned with the display
// name) with its code and text.
bool ShareProgramFolder(const std::string& captionHead);

class CNetworkSettingsDlg : public Gtk::Dialog {
public:
    // The dialog is modal over the owner. The state remembers for the rest of the run that the
    // program folder is shared, which the share listing may not yet say.
    CNetworkSettingsDlg(Gtk::Window& owner, const AdminHooks& hooks, CProgramState& state);
    ~CNetworkSettingsDlg() override;

    int DoModal();

private:
    void OnInitDialog();
    void MarkShared(const char* status);
    void on_share_clicked();
    void on_internet_options_clicked();
    void OnHelp();

    const AdminHooks& m_hooks;
    CProgramState& m_state;
    CHelpContextScope m_helpContext;
    Gtk::Frame m_sharingFrame{gettext("Sharing ")};
    Gtk::Label m_folderLabel{gettext("The Wayfend program folder is:")};
    Gtk::Entry m_editFolder;  // 1043, read-only
    Gtk::Button m_buttonShare{gettext("Share the Wayfend program folder")};  // 1041
    Gtk::Label m_status;  // 1044
    Gtk::Frame m_optionsFrame{gettext("Options ")};
    Gtk::Button m_buttonInternetOptions{gettext("Open the desktop's network settings")};  // 1042
    Gtk::Label m_explanation;
};

}  // namespace wayfend
