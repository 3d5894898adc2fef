// CPreferencesDlg (dialog 182, "Preferences"): the sites list file, the permissions (reject
// sound, printing, local files, e-mail links, addresses that contain "java" or "google") and the
// idle reset's minutes. The path changes only through
// "Browse..."; OK checks it and stores everything in the application settings and the settings file.
#pragma once

#include "admin/AdminHooks.h"
#include "core/admin/Preferences.h"
#include "core/state/ProgramState.h"
#include "core/settings/AppSettings.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/spinbutton.h>
#include <libintl.h>

#include <memory>
#include <string>

namespace wayfend {

class CPreferencesDlg : public Gtk::Dialog {
public:
    // The choices are those of the state's settings, and go back into them and the settings file.
    CPreferencesDlg(const AdminHooks& hooks, CProgramState& state);
    ~CPreferencesDlg() override;

    int DoModal();

    // How many times OK stored a different sites list path (0 or 1 for one showing).
    int m_nSitesFileChanged = 0;

private:
    void OnInitDialog();
    void OnBrowse();
    // OK: true when everything was stored and the dialog may close.
    bool OnOK();
    void OnHelp();
    void ShowPath(const std::string& path);

    const AdminHooks& m_hooks;
    CProgramState& m_state;
    std::unique_ptr<CHelpContextScope> m_helpContext;
    Gtk::Label m_fileHeading{gettext("Sites list file:")};  // 1040
    Gtk::Entry m_path;  // 1021
    std::string m_strPath;  // the path box's bytes
    Gtk::Button m_browse{gettext("Browse...")};  // 1022
    Gtk::Label m_optionsHeading{gettext("Other options:")};  // 1041
    Gtk::CheckButton m_playRejectSound{gettext("Play a sound when a link is rejected")};  // 1018
    Gtk::CheckButton m_allowPrint{gettext("Allow printing")};  // 1019
    Gtk::CheckButton m_allowFileUrls{gettext("Allow local files to be displayed")};  // 1020
    Gtk::CheckButton m_allowMailTo{gettext("Allow email links (\"mailto:\")")};  // 1026
    Gtk::CheckButton m_allowJavaGoogleUrls{gettext(kAllowJavaGoogleUrlsCaption)};  // 1027
    Gtk::Label m_idleResetLabel{gettext("Start afresh after this many minutes without input (0: never):")};  // 1042
    Gtk::SpinButton m_idleResetMinutes;  // 1043
    Gtk::Button* m_pHelp = nullptr;  // 3
};

}  // namespace wayfend
