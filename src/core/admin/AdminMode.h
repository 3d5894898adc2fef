// Administrator mode: the toggle of command 32774 and the rules of its three password dialogs
// (the administrator password dialog, Change Password and Create a New Password), apart from
// the windows that show them. The toggle reaches the windows through IAdminModeHost.
#pragma once

#include "core/admin/AdminPassword.h"
#include "core/admin/PasswordGuesses.h"
#include "core/log/LogFile.h"
#include "core/settings/SettingsStore.h"
#include "core/support/FileSave.h"
#include "core/support/TextMark.h"

#include <chrono>

#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// Every password entry holds at most this many characters.
inline constexpr int kMaxPasswordEntry = 12;
// The buttons that set a password need at least this many characters in each entry.
inline constexpr std::size_t kMinPasswordEntry = 2;
// The Change Password dialog gives up after more wrong current passwords than this.
inline constexpr int kMaxCurrentPasswordFailures = 2;

inline constexpr const char* kCurrentPasswordIncorrect = N_("The current password is incorrect.");
inline constexpr const char* kNewPasswordsDiffer = N_("The new passwords do not match, please re-enter.");
inline constexpr const char* kNewPasswordEntriesDiffer = N_("The new password entries do not match, please re-enter.");
// Shown when no hash of a new password could be made (memory exhausted); nothing is stored.
inline constexpr const char* kPasswordNotStored = N_("The new password could not be stored.");

// What administrator mode and its password dialogs read and change: the settings (the password
// as "Magic" holds it), the settings store, whose file holds the password, the mode itself, the
// row of wrong passwords, and the log (none: nothing is logged).
struct AdminContext {
    CAppSettings& settings;
    CSettingsStore& store;
    bool& adminMode;
    CPasswordGuesses& guesses;
    CLogFile* log = nullptr;
    // The program folder (with a trailing "/"), where wayfendctl lies.
    std::string programFolder;

    // The settings file that holds the password: the store's file.
    const std::string& SettingsFile() const { return store.FilePath(); }
};

// Whether the file exists but this user cannot read it (no permission, or not a regular file).
bool IsUnreadableFile(const std::string& path);
// Shown instead of any password dialog while the settings file cannot be read: the password
// it holds is unknown, and a new one could not be stored over it.
std::string SettingsUnreadableMessage(const std::string& settingsFile);
// Shown when a new password could not be written to the settings file.
// The cause names a full disk, a read-only file system, a lock another program kept or its
// change of the file; a refused permission (or no cause) gives the advice to sign on as the
// file's owner, or to have wayfendctl of the program folder run.
std::string PasswordNotWrittenMessage(const std::string& settingsFile, const std::string& programFolder,
    const SaveProblem& cause = {});
// Shown at once, in place of a dialog that sets a password, while this user may not write the
// settings file: nothing typed there could be stored.
std::string PasswordCannotBeStoredMessage(const std::string& settingsFile, const std::string& programFolder);
// That message while a new password could not be stored in the settings file; nothing when it
// could.
std::optional<std::string> PasswordStoreRefusal(const AdminContext& admin);

// Why a new password given outside the dialogs (wayfendctl) cannot be taken: not UTF-8, fewer
// than 2 or more than 12 characters, or a control character that no entry can take. Nothing
// when it can.
std::optional<std::string> NewPasswordProblem(std::string_view password);

// How a dialog ends, or that it stays open.
enum class DialogEnd { StayOpen, Ok, Cancel };

// The entry that gets the focus after a password button.
enum class PasswordEntry { None, Current, New };

// The number of characters of an entry's UTF-8 text ("é" counts once).
std::size_t EntryLength(std::string_view entry);

// What the windows do for the toggle.
class IAdminModeHost {
public:
    virtual ~IAdminModeHost() = default;
    // Shows the Create a New Password dialog modally.
    virtual void RunCreatePasswordDialog() = 0;
    // Shows the administrator password dialog modally; it leaves administrator mode on or off.
    virtual void RunPasswordDialog() = 0;
    virtual void RefreshModeIndicator() = 0;
    // The next website opened gets a fresh browser view.
    virtual void MarkBrowserViewForRecreation() = 0;
    // Reads the list again, rebuilds the tree and selects its root.
    virtual void ReloadSitesList() = 0;
    // Shows the text in a message box.
    virtual void ShowMessage(const std::string& text) = 0;
};

// Command 32774: leaves administrator mode at once, or asks for the password (or for a first
// password when none is set); every change of mode refreshes the indicator, marks the browser
// view for re-creation and reloads the list. While the settings file exists but cannot be read
// it offers no dialog at all and says why; while a first password could not be stored there it
// says so before any password is typed.
void ToggleAdminMode(const AdminContext& admin, IAdminModeHost& host);

// The idle reset: administrator mode goes off without a word, and whether it was on or not the
// browser view is marked for re-creation (its history goes with it) and the list reloaded, which
// shows the start page.
void StartAfresh(const AdminContext& admin, IAdminModeHost& host);

// The administrator password dialog's OK: the mode the entered text gives. The right password
// replaces an older plain "Magic" with its hash. Each answer counts in the row of guesses.
bool AdminModeForPassword(const AdminContext& admin, std::string_view entered);

// Whether the entered text is the administrator password, as a password dialog asks it: a
// right password ends the row of wrong ones, a wrong one adds to it and is written to the log
// (in debug mode) with the wait it imposes; the password itself is never written.
enum class PasswordAsker { PasswordDialog, ChangePassword };
bool CheckAdminPassword(const AdminContext& admin, std::string_view entered, PasswordAsker asker);
// The log's entry for a wrong password: the dialog, the count in a row and the wait.
std::string WrongPasswordLogEntry(PasswordAsker asker, int inARow, std::chrono::milliseconds wait);

// Change Password: enabled while each of the three entries holds at least 2 characters.
bool IsChangePasswordEnabled(std::string_view current, std::string_view newPassword, std::string_view confirmation);
// Create Password: enabled while both entries hold at least 2 characters.
bool IsCreatePasswordEnabled(std::string_view newPassword, std::string_view confirmation);

// What a password button makes the dialog do. The entries are emptied first, then the focus
// moves, then the message (when there is one) is shown, then the dialog ends as `end` says.
// `store` asks for the new password to be stored before the dialog closes with OK.
struct PasswordStep {
    std::string message;
    bool clearCurrent = false;
    bool clearNewAndConfirmation = false;
    PasswordEntry focus = PasswordEntry::None;
    bool store = false;
    DialogEnd end = DialogEnd::StayOpen;
};

// The Change Password button. `currentValid` says whether the current entry is the stored
// password; `failures` is the dialog's count of wrong current passwords, raised here.
PasswordStep ChangePasswordStep(bool currentValid, std::string_view newPassword, std::string_view confirmation,
    int& failures);

// The Create Password button.
PasswordStep CreatePasswordStep(std::string_view newPassword, std::string_view confirmation);

// After a step's store: how the dialog ends and the message it shows first (none once stored).
// Without a hash it stays open; when the settings file was not written it closes with cancel,
// as trying again cannot help, and administrator mode stays as it was.
struct PasswordWriteStep {
    std::string message;
    DialogEnd end = DialogEnd::StayOpen;
};
PasswordWriteStep AfterPasswordWrite(const AdminContext& admin, PasswordWrite write);

}  // namespace wayfend
