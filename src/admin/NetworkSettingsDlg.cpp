/*
 * Shares the program folder with the local network and opens the desktop's network settings. The
 * constructor builds the controls and ends in OnInitDialog, which fills in the folder and its
 * status; DoModal then runs the dialog until it is closed. The check on opening and a successful
 * click on the share button both end in MarkShared, which disables that button and sets
 * folderSharedThisRun in the program state, so a dialog opened later in the same run starts out as
 * shared.
 */
#include "admin/NetworkSettingsDlg.h"

#include "admin/DialogLayout.h"
#include "core/settings/AppSettings.h"
#include "core/support/FileUtils.h"
#include "core/support/FolderShare.h"
#include "core/support/Process.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Utf8.h"
#include "toolkit/WaitCursor.h"

#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/buttonbox.h>

#include <memory>
#include <optional>
#include <vector>

namespace wayfend {

namespace {

// GTK's own response ids are negative, so a positive one cannot be mistaken for OK, Close or the
// closing of the window.
constexpr int kHelpResponse = 3;
constexpr int kFolderWidthChars = 50;
constexpr int kExplanationWidthChars = 60;
// N_ only marks a text for translation; _() looks it up where it is used.
constexpr const char* kStatusShared = N_("The Wayfend program folder is shared.");
constexpr const char* kStatusNowShared = N_("The Wayfend program folder is now shared.");
// Wayfend's engine takes its network connection and proxy from the desktop's settings, and a
// program run from a shared folder starts without any question, so there is nothing to allow.
constexpr const char* kExplanation =
    N_("Use the desktop's network settings to set the network connection and the proxy that Wayfend uses. The network "
       "computers run Wayfend from the shared program folder without being asked each time the program is started.  "
       "See the help for more details.");

bool IsOnPath(const std::string& program)
{
    // The search returns a newly allocated string, or null when nothing is found; g_autofree
    // releases it on return.
    g_autofree gchar* path = g_find_program_in_path(program.c_str());
    return path != nullptr;
}

// Starts the command (no shell) and waits until it ends, while the program's windows keep
// drawing themselves; the dialog takes no input meanwhile. A command that cannot start is
// not reported.
void RunAndWait(const std::vector<std::string>& command, Gtk::Widget& busy)
{
    // The callback holds its own reference to the loop, so the loop exists for as long as the
    // callback may run. The command's exit status is ignored.
    Glib::RefPtr<Glib::MainLoop> loop = Glib::MainLoop::create();
    if (!StartProcess(command, [loop](int) { loop->quit(); }))
        return;
    // Makes the whole dialog insensitive, its buttons included, until the callback quits the
    // nested loop.
    busy.set_sensitive(false);
    loop->run();
    busy.set_sensitive(true);
}

}  // namespace

bool ShareProgramFolder(const std::string& captionHead)
{
    const std::string folder = FolderWithoutTrailingSeparators(GetProgramPath());
    // False covers two cases: the folder was shared already, which shows nothing, and the request
    // failed, which has shown its message by then.
    if (IsFolderShared(folder))
        return false;
    CNetShare share;
    const bool ok = share.Add(folder, kShareName, "", ShareAccess::EveryoneReadsOwnerChanges);
    if (!ok)
        ShowMessageBox(captionHead, FormatShareFailureMessage(share.LastError(), share.ErrorText()));
    return ok;
}

// The hooks and the state are kept by reference, so both must outlive the dialog.
CNetworkSettingsDlg::CNetworkSettingsDlg(Gtk::Window& owner, const AdminHooks& hooks, CProgramState& state)
    : m_hooks(hooks)
    , m_state(state)
    , m_helpContext(hooks, kNetworkSettingsHelpContext)
{
    SetUpAdminDialog(*this, hooks, _("Network Settings"), /*resourceId=*/196);
    // Must follow SetUpAdminDialog, which has just set the main window as parent or, without one,
    // the middle of the screen as position; these two calls replace that with the owner.
    set_transient_for(owner);
    set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    Gtk::Box* content = get_content_area();

    m_editFolder.set_name("1043");
    m_editFolder.set_editable(false);
    m_editFolder.set_width_chars(kFolderWidthChars);
    m_buttonShare.set_name("1041");
    m_status.set_name("1044");
    m_buttonInternetOptions.set_name("1042");
    SetUpLabel(m_folderLabel);
    LabelControl(m_folderLabel, m_editFolder);
    SetUpLabel(m_status);
    SetUpLabel(m_explanation);
    m_explanation.set_text(ToDisplayText(_(kExplanation)));
    m_explanation.set_line_wrap(true);
    m_explanation.set_max_width_chars(kExplanationWidthChars);

    auto* sharing = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kDialogSpacing));
    sharing->set_border_width(kDialogMargin);
    sharing->pack_start(m_folderLabel, Gtk::PACK_SHRINK);
    sharing->pack_start(m_editFolder, Gtk::PACK_SHRINK);
    m_buttonShare.set_halign(Gtk::ALIGN_START);
    sharing->pack_start(m_buttonShare, Gtk::PACK_SHRINK);
    sharing->pack_start(m_status, Gtk::PACK_SHRINK);
    m_sharingFrame.add(*sharing);
    content->pack_start(m_sharingFrame, Gtk::PACK_SHRINK);

    auto* options = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kDialogSpacing));
    options->set_border_width(kDialogMargin);
    m_buttonInternetOptions.set_halign(Gtk::ALIGN_START);
    options->pack_start(m_buttonInternetOptions, Gtk::PACK_SHRINK);
    options->pack_start(m_explanation, Gtk::PACK_SHRINK);
    m_optionsFrame.add(*options);
    content->pack_start(m_optionsFrame, Gtk::PACK_SHRINK);

    Gtk::Button* help = add_button(_("Help..."), kHelpResponse);
    help->set_name("3");
    add_button(_("Close"), Gtk::RESPONSE_CLOSE)->set_name("2");
    // The hidden default button takes Enter, which therefore does nothing.
    Gtk::Button* ok = add_button(_("OK"), Gtk::RESPONSE_OK);
    ok->set_name("1");
    set_default_response(Gtk::RESPONSE_OK);
    // A secondary child stands at the opposite end of the button row, apart from Close.
    if (auto* actions = dynamic_cast<Gtk::ButtonBox*>(help->get_parent()))
        actions->set_child_secondary(*help, true);

    m_buttonShare.signal_clicked().connect(sigc::mem_fun(*this, &CNetworkSettingsDlg::on_share_clicked));
    m_buttonInternetOptions.signal_clicked().connect(
        sigc::mem_fun(*this, &CNetworkSettingsDlg::on_internet_options_clicked));
    // This shows every child, OK included, so OK can only be hidden afterwards.
    show_all_children();
    ok->hide();
    OnInitDialog();
}

CNetworkSettingsDlg::~CNetworkSettingsDlg() = default;

void CNetworkSettingsDlg::OnInitDialog()
{
    // Cleared before the checks below: when neither finds a share, the line stays empty and the
    // button stays enabled.
    m_status.set_text("");
    const std::string folder = FolderWithoutTrailingSeparators(GetProgramPath());
    m_editFolder.set_text(ToDisplayText(folder));

    // The share listing may lag behind a share made a moment ago; the flag does not.
    if (m_state.folderSharedThisRun || IsFolderShared(folder))
        MarkShared(_(kStatusShared));

    // Run from another computer's share, the folder is that computer's to share.
    if (RunsFromNetworkLocation())
        MarkShared(_(kStatusShared));
}

// Works one way only: nothing in this class enables the button again or clears the flag. The text
// must be translated already.
void CNetworkSettingsDlg::MarkShared(const char* status)
{
    m_buttonShare.set_sensitive(false);
    m_status.set_text(status);
    m_state.folderSharedThisRun = true;
}

// Help (3) and OK each run the dialog again. Any other response, such as Close or the window being
// closed, ends the loop, and the caller gets RESPONSE_CLOSE for all of them.
int CNetworkSettingsDlg::DoModal()
{
    for (;;) {
        const int result = run();
        if (result == Gtk::RESPONSE_OK)
            continue;
        if (result == kHelpResponse) {
            OnHelp();
            continue;
        }
        return Gtk::RESPONSE_CLOSE;
    }
}

void CNetworkSettingsDlg::on_share_clicked()
{
    // Lasts until the handler returns, so it spans the sharing request and any failure message.
    CWaitCursorScope wait(m_state);
    if (ShareProgramFolder(m_state.displayName))
        MarkShared(_(kStatusNowShared));
}

void CNetworkSettingsDlg::on_internet_options_clicked()
{
    // Where the desktop has no network settings, the button does nothing.
    if (const std::optional<std::vector<std::string>> command = DesktopNetworkSettingsCommand(IsOnPath))
        RunAndWait(*command, *this);
}

void CNetworkSettingsDlg::OnHelp()
{
    ShowDialogHelp(m_hooks, kNetworkSettingsHelpContext);
}

}  // namespace wayfend
