/*
 * Lets the administrator edit the preferences as a working copy. OnInitDialog fills the controls
 * from the settings, and nothing goes back until OnOK gathers the choices and hands them to
 * StorePreferences. DoModal keeps the dialog running through help requests and through an OK that
 * could not be stored. The sites list path is held twice, as bytes in m_strPath and as display
 * text in the entry; ShowPath sets both, and the bytes are what gets stored.
 */
#include "admin/PreferencesDlg.h"

#include "admin/DialogLayout.h"
#include "core/admin/Preferences.h"
#include "core/support/FileUtils.h"
#include "core/support/IdleReset.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"
#include "toolkit/DialogFont.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Utf8.h"

#include <gtkmm/box.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/grid.h>
#include <pangomm/attrlist.h>

namespace wayfend {

namespace {

constexpr int kHelpResponse = 3;
constexpr int kPathWidthChars = 60;
// The check boxes stand indented below their heading.
constexpr int kOptionsIndent = 22;

// The font is applied as an attribute, so the heading's text needs no markup. Setting the list
// replaces the one before, so a repeated call does not pile up fonts.
void SetHeadingFont(Gtk::Label& label)
{
    Pango::AttrList attributes;
    Pango::AttrFontDesc font = Pango::Attribute::create_attr_font_desc(DialogBoldFont());
    attributes.insert(font);
    label.set_attributes(attributes);
    label.queue_draw();
}

}  // namespace

// The hooks and the state are kept by reference, so both must outlive the dialog.
CPreferencesDlg::CPreferencesDlg(const AdminHooks& hooks, CProgramState& state)
    : m_hooks(hooks)
    , m_state(state)
    , m_helpContext(std::make_unique<CHelpContextScope>(hooks, kPreferencesHelpContext))
{
    SetUpAdminDialog(*this, hooks, _("Preferences"), /*resourceId=*/182);
    m_fileHeading.set_name("1040");
    m_path.set_name("1021");
    m_browse.set_name("1022");
    m_optionsHeading.set_name("1041");
    m_playRejectSound.set_name("1018");
    m_allowPrint.set_name("1019");
    m_allowFileUrls.set_name("1020");
    m_allowMailTo.set_name("1026");
    m_allowJavaGoogleUrls.set_name("1027");
    m_idleResetLabel.set_name("1042");
    m_idleResetMinutes.set_name("1043");
    // The range has to be set before OnInitDialog puts the stored minutes in, because a spin
    // button clamps its value to the range it has at that moment. The lowest value, 0, means
    // never, as the label says.
    m_idleResetMinutes.set_range(0, kMaxIdleResetMinutes);
    // The arrows change the value by 1 minute, the page keys by 5.
    m_idleResetMinutes.set_increments(1, 5);
    m_idleResetMinutes.set_digits(0);
    m_idleResetMinutes.set_numeric(true);
    // Read-only: the path changes only through "Browse...".
    m_path.set_editable(false);
    m_path.set_width_chars(kPathWidthChars);
    m_path.set_hexpand(true);

    auto* grid = Gtk::manage(new CReadingOrderGrid);
    grid->set_row_spacing(kDialogSpacing);
    grid->set_column_spacing(kDialogSpacing);
    SetUpLabel(m_fileHeading);
    LabelControl(m_fileHeading, m_path);
    SetUpLabel(m_optionsHeading);
    grid->attach(m_fileHeading, 0, 0, 2, 1);
    grid->attach(m_path, 0, 1, 1, 1);
    grid->attach(m_browse, 1, 1, 1, 1);
    grid->attach(m_optionsHeading, 0, 2, 2, 1);
    // Rows 0 to 2 hold the file heading, the path with its button, and the options heading. The
    // five check boxes therefore take rows 3 to 7, and the idle row below them gets row 8. A check
    // box added to the list moves the idle row down by itself.
    int top = 3;
    for (Gtk::CheckButton* box : {&m_playRejectSound, &m_allowPrint, &m_allowFileUrls, &m_allowMailTo, &m_allowJavaGoogleUrls}) {
        box->set_margin_start(kOptionsIndent);
        grid->attach(*box, 0, top++, 2, 1);
    }
    // A kiosk's visitors leave nothing for the next: the program clears everything of a visit
    // once nobody has used it for so many minutes.
    auto* idleRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, kDialogSpacing));
    idleRow->set_margin_start(kOptionsIndent);
    SetUpLabel(m_idleResetLabel);
    LabelControl(m_idleResetLabel, m_idleResetMinutes);
    idleRow->pack_start(m_idleResetLabel, Gtk::PACK_SHRINK);
    idleRow->pack_start(m_idleResetMinutes, Gtk::PACK_SHRINK);
    grid->attach(*idleRow, 0, top++, 2, 1);
    get_content_area()->pack_start(*grid, Gtk::PACK_SHRINK);

    m_pHelp = add_button(_("Help..."), kHelpResponse);
    m_pHelp->set_name("3");
    add_button(_("OK"), Gtk::RESPONSE_OK)->set_name("1");
    add_button(_("Cancel"), Gtk::RESPONSE_CANCEL)->set_name("2");
    set_default_response(Gtk::RESPONSE_OK);
    // The Help button stands apart, at the left.
    if (auto* actions = dynamic_cast<Gtk::ButtonBox*>(m_pHelp->get_parent()))
        actions->set_child_secondary(*m_pHelp, true);

    m_browse.signal_clicked().connect(sigc::mem_fun(*this, &CPreferencesDlg::OnBrowse));
    show_all_children();
    // Comes last because it fills controls that must already have been set up.
    OnInitDialog();
}

CPreferencesDlg::~CPreferencesDlg() = default;

void CPreferencesDlg::OnInitDialog()
{
    SetHeadingFont(m_fileHeading);
    SetHeadingFont(m_optionsHeading);
    ShowPath(m_state.settings.sitesFilePath);
    m_path.set_sensitive(true);
    m_browse.set_sensitive(true);
    // A copy of the current choices: ticking a box changes only the control, so Cancel has nothing
    // to undo.
    const PreferencesChoices current = CurrentPreferences(m_state.settings);
    m_playRejectSound.set_active(current.playUrlRejectSound);
    m_allowPrint.set_active(current.allowPrint);
    m_allowFileUrls.set_active(current.allowFileUrls);
    m_allowMailTo.set_active(current.allowMailTo);
    m_allowJavaGoogleUrls.set_active(current.allowJavaGoogleUrls);
    m_idleResetMinutes.set_value(current.idleResetMinutes);
}

// Help runs the dialog again, and so does an OK that OnOK refuses, with everything entered still
// in place. Any response other than these two, such as Cancel or the window being closed, returns
// RESPONSE_CANCEL without storing anything.
int CPreferencesDlg::DoModal()
{
    for (;;) {
        const int result = run();
        if (result == kHelpResponse) {
            OnHelp();
            continue;
        }
        if (result != Gtk::RESPONSE_OK)
            return Gtk::RESPONSE_CANCEL;
        if (OnOK())
            return Gtk::RESPONSE_OK;
    }
}

void CPreferencesDlg::ShowPath(const std::string& path)
{
    // Keeps the bytes apart from the display text, which is made for the screen and is not read
    // back as a path.
    m_strPath = path;
    m_path.set_text(ToDisplayText(path));
}

void CPreferencesDlg::OnBrowse()
{
    Gtk::FileChooserDialog chooser(*this, _("Open"), Gtk::FILE_CHOOSER_ACTION_OPEN);
    chooser.add_button(_("Cancel"), Gtk::RESPONSE_CANCEL);
    chooser.add_button(_("Open"), Gtk::RESPONSE_ACCEPT);
    chooser.set_default_response(Gtk::RESPONSE_ACCEPT);

    auto sitesLists = Gtk::FileFilter::create();
    sitesLists->set_name(_("Site List Files (*.wfd)"));
    sitesLists->add_pattern("*.wfd");
    auto allFiles = Gtk::FileFilter::create();
    allFiles->set_name(_("All Files (*.*)"));
    // The pattern is "*" although the caption says "*.*", so names without a dot are listed too.
    allFiles->add_pattern("*");
    chooser.add_filter(sitesLists);
    chooser.add_filter(allFiles);

    // The chooser opens in the current file's folder with the current file chosen. The
    // process's current folder stays as it is: a relative sites list path depends on it.
    const std::string folder = GetFolderOfPath(m_strPath, /*dropLast=*/true);
    // With no folder part in the path, the chooser keeps its own starting folder.
    if (!folder.empty())
        chooser.set_current_folder(folder);
    // A file that no longer exists is not preselected; the chooser then just opens in the folder.
    if (FileExists(m_strPath))
        chooser.set_filename(m_strPath);

    if (chooser.run() != Gtk::RESPONSE_ACCEPT)
        return;
    // A file name may hold any byte but "/"; the settings file's line may not. Such a path is
    // refused as soon as it is chosen, and the box keeps the path it had.
    const std::string chosen = chooser.get_filename();
    // The chooser exists until this method returns, so it is hidden here to be out of the way
    // before a message box appears. The name has been read by then.
    chooser.hide();
    if (HoldsTabOrLineBreak(chosen)) {
        ShowMessageBox(m_state.displayName, kSitesFilePathHoldsLineBreak);
        return;
    }
    // Changes the dialog only; the settings keep the old path until OK.
    ShowPath(chosen);
}

bool CPreferencesDlg::OnOK()
{
    PreferencesChoices choices;
    // Taken from the kept bytes, not from the entry, whose text is for display.
    choices.sitesFilePath = m_strPath;
    choices.playUrlRejectSound = m_playRejectSound.get_active();
    choices.allowPrint = m_allowPrint.get_active();
    choices.allowFileUrls = m_allowFileUrls.get_active();
    choices.allowMailTo = m_allowMailTo.get_active();
    choices.allowJavaGoogleUrls = m_allowJavaGoogleUrls.get_active();
    // A number typed but not yet taken by the box counts as well.
    m_idleResetMinutes.update();
    choices.idleResetMinutes = m_idleResetMinutes.get_value_as_int();
    // An empty message means that everything was stored. Otherwise the text is shown and false
    // makes DoModal run the dialog again, so the administrator can correct the choices or cancel.
    const std::string message = StorePreferences(m_state.settings, m_state.settingsStore, choices, m_nSitesFileChanged);
    if (message.empty())
        return true;
    ShowMessageBox(m_state.displayName, message);
    return false;
}

void CPreferencesDlg::OnHelp()
{
    ShowDialogHelp(m_hooks, kPreferencesHelpContext);
}

}  // namespace wayfend
