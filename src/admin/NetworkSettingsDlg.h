// CNetworkSettingsDlg (dialog 196, "Network Settings"): prepares the program for other
// computers of the local network. It shows the program folder, shares it as "WayfendShare"
// (Samba user share: everyone reads, only the folder's owner may change it) and opens the
// desktop's network settings where the desktop has them.
#pragma once

#include "engine/WebContext.h"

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

// Command 32801: the dialog, modal over the owner; nothing outside administrator mode. Its help
// shows in the help window, which browses in the web context.
void ShowNetworkSettingsDialog(Gtk::Window& owner, CWebContext& webContext);

// Shares the program folder; true when a new share was made. Nothing is done when the folder
// is shared already; a failed request is shown in a message box with its code and text.
bool ShareProgramFolder();

class CNetworkSettingsDlg : public Gtk::Dialog {
public:
    CNetworkSettingsDlg(Gtk::Window& owner, CWebContext& webContext);
    ~CNetworkSettingsDlg() override;

    int DoModal();

private:
    void OnInitDialog();
    void MarkShared(const char* status);
    void on_share_clicked();
    void on_internet_options_clicked();
    void OnHelp();

    Gtk::Window& m_owner;
    CWebContext& m_webContext;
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
