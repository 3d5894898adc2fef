/*
 * Decides what administrator mode and its password dialogs do, while the windows only carry it
 * out. The toggle acts through the host interface; the button functions return a step that says
 * which entries to empty, what to show and how to end. An entered password is judged by
 * CheckAdminPassword, which keeps the row of wrong ones in the guesses that AdminContext refers
 * to. A new password passes ChangePasswordStep or CreatePasswordStep before it is stored, and
 * AfterPasswordWrite turns the outcome of that write into the dialog's end.
 */
#include "core/admin/AdminMode.h"

#include "core/admin/AdminPassword.h"
#include "core/settings/AppSettings.h"
#include "core/support/FileUtils.h"
#include "core/support/Translation.h"

#include <glib.h>

namespace wayfend {

namespace {

bool LongEnough(std::string_view entry)
{
    return EntryLength(entry) >= kMinPasswordEntry;
}

}  // namespace

std::size_t EntryLength(std::string_view entry)
{
    // The byte length is passed because a string_view need not end in a zero. GLib expects valid
    // UTF-8 here, so text from outside the dialogs is validated before it is counted.
    return static_cast<std::size_t>(g_utf8_strlen(entry.data(), static_cast<gssize>(entry.size())));
}

bool IsUnreadableFile(const std::string& path)
{
    // A missing file does not count as unreadable, so the toggle can still go on to offer a first
    // password.
    return FileExists(path) && !ReadRegularFile(path).bytes;
}

std::string SettingsUnreadableMessage(const std::string& settingsFile)
{
    return FormatText(_("Administrator mode is not available: you do not have permission to read the Wayfend settings "
                        "file %1, which holds the administrator password.\r\n\r\nTo use Administrator mode, sign on "
                        "to this computer as a user who may read that file, or ask the computer's administrator to "
                        "make it readable."),
        {settingsFile});
}

namespace {

// Who may change a file that this user may not: the account that owns it, and root. The
// command is named by its full path, as the program folder is on no one's PATH.
std::string SignOnAdvice(const std::string& settingsFile, const std::string& programFolder)
{
    const std::optional<std::string> owner = FileOwnerName(settingsFile);
    // The folder must bring its own trailing "/", as nothing is put between it and the command's
    // name.
    const std::string command = programFolder + "wayfendctl password " + settingsFile;
    // Root is handled apart because the next text would otherwise offer root twice, once as the
    // owner and once as the alternative.
    if (owner && *owner == "root")
        return FormatText(_("To change the file, you will need to sign on to this computer as root, who owns the file, or "
                            "have such a user run \"%1\"."),
            {command});
    if (owner)
        return FormatText(_("To change the file, you will need to sign on to this computer as %1, who owns the file, or "
                            "as root, or have such a user run \"%2\"."),
            {*owner, command});
    // The owner's name could not be found, so the advice speaks of the owner without naming one.
    return FormatText(_("To change the file, you will need to sign on to this computer as the user who owns the file, "
                        "or as root, or have such a user run \"%1\"."),
        {command});
}

}  // namespace

std::string PasswordNotWrittenMessage(const std::string& settingsFile, const std::string& programFolder,
    const SaveProblem& cause)
{
    if (cause.failure == SaveFailure::None || cause.failure == SaveFailure::Permission)
        return FormatText(_("Unfortunately, the new password could not be stored in the Wayfend settings file %1, so "
                            "Administrator mode stays as it was. %2"),
            {settingsFile, SignOnAdvice(settingsFile, programFolder)});
    // The clause for the cause stands in the middle of a sentence, between the colon and the full
    // stop of this text.
    return FormatText(_("Unfortunately, the new password could not be stored in the Wayfend settings file %1: %2. "
                        "Administrator mode stays as it was; set the password again once the file can be written."),
        {settingsFile, SaveCauseClause(cause)});
}

std::string PasswordCannotBeStoredMessage(const std::string& settingsFile, const std::string& programFolder)
{
    return FormatText(_("Unfortunately, you do not have permission to store a new password in the Wayfend settings "
                        "file %1. %2"),
        {settingsFile, SignOnAdvice(settingsFile, programFolder)});
}

std::optional<std::string> PasswordStoreRefusal(const AdminContext& admin)
{
    const std::string& settingsFile = admin.SettingsFile();
    // The right to write is asked anew on each call, so a change of the file's permissions counts
    // at the next toggle.
    if (MayWriteFile(settingsFile))
        return std::nullopt;
    return PasswordCannotBeStoredMessage(settingsFile, admin.programFolder);
}

std::optional<std::string> NewPasswordProblem(std::string_view password)
{
    // This comes before the length check because counting characters needs valid UTF-8. Given a
    // length, GLib also refuses a zero byte inside the text.
    if (!g_utf8_validate(password.data(), static_cast<gssize>(password.size()), nullptr))
        return std::string(_("the password is not UTF-8 text"));
    const std::size_t length = EntryLength(password);
    // The limits count characters, not bytes: twelve "é" take 24 bytes and pass, while thirteen
    // plain letters are refused.
    if (length < kMinPasswordEntry || length > static_cast<std::size_t>(kMaxPasswordEntry))
        return FormatText(_("the password needs %1 to %2 characters"),
            {std::to_string(kMinPasswordEntry), std::to_string(kMaxPasswordEntry)});
    // A password entry takes no control character, so such a password could never be typed
    // into the password dialog.
    for (const char c : password) {
        // Where char is signed, the bytes of a letter such as "é" are negative and would pass for
        // control characters below 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return std::string(_("the password holds a control character (such as a tab)"));
    }
    return std::nullopt;
}

void ToggleAdminMode(const AdminContext& admin, IAdminModeHost& host)
{
    // The mode is a reference in the context, so a dialog run below can change it even though the
    // context is const. The old value is kept to notice that.
    const bool before = admin.adminMode;
    // The order of these cases matters: an unreadable file is ruled out before the settings are
    // asked whether a password is set, since an empty value in memory would not prove that the
    // file holds none.
    if (before)
        admin.adminMode = false;  // leaving needs no password
    else if (const std::string& settingsFile = admin.SettingsFile(); IsUnreadableFile(settingsFile))
        host.ShowMessage(SettingsUnreadableMessage(settingsFile));
    else if (!IsAdminPasswordSet(admin.settings)) {
        // Told before anything is typed: a password typed twice and then refused helps no one.
        if (std::optional<std::string> refusal = PasswordStoreRefusal(admin))
            host.ShowMessage(*refusal);
        else
            host.RunCreatePasswordDialog();  // the mode stays off; the next toggle asks for it
    }
    else
        host.RunPasswordDialog();

    // A message, a cancelled password dialog or a newly created password leaves the mode as it
    // was, and the list is then not reloaded.
    if (admin.adminMode == before)
        return;
    host.RefreshModeIndicator();
    host.MarkBrowserViewForRecreation();
    host.ReloadSitesList();
}

std::string WrongPasswordLogEntry(PasswordAsker asker, int inARow, std::chrono::milliseconds wait)
{
    std::string entry = asker == PasswordAsker::PasswordDialog
        ? "Wrong administrator password in the password dialog"
        : "Wrong current password in the Change Password dialog";
    entry += " (" + std::to_string(inARow) + " in a row)";
    // A wait of zero is left out. The third wrong password in a row, with the usual waits, gives
    // "(3 in a row); the next try waits 2000 ms".
    if (wait.count() > 0)
        entry += "; the next try waits " + std::to_string(wait.count()) + " ms";
    return entry;
}

// The text is judged at once, even while an earlier wait still runs; whether a try is due yet is
// for the caller to ask of WaitLeft.
bool CheckAdminPassword(const AdminContext& admin, std::string_view entered, PasswordAsker asker)
{
    CPasswordGuesses& guesses = admin.guesses;
    if (IsAdminPassword(admin.settings, entered)) {
        guesses.Accepted();
        return true;
    }
    // Refused must run before the log entry is built, as it raises the count that InARow then
    // reports.
    const std::chrono::milliseconds wait = guesses.Refused(CPasswordGuesses::Clock::now());
    if (admin.log)
        admin.log->Write(WrongPasswordLogEntry(asker, guesses.InARow(), wait), LogCount::Always, LogBox::None);
    return false;
}

void StartAfresh(const AdminContext& admin, IAdminModeHost& host)
{
    const bool wasOn = admin.adminMode;
    // The mode is switched off before the host is called, so whatever the host reads during these
    // calls already shows it off.
    admin.adminMode = false;
    if (wasOn)
        host.RefreshModeIndicator();
    host.MarkBrowserViewForRecreation();
    host.ReloadSitesList();
}

// Only the answer is returned; the mode in the context is not set here.
bool AdminModeForPassword(const AdminContext& admin, std::string_view entered)
{
    if (!CheckAdminPassword(admin, entered, PasswordAsker::PasswordDialog))
        return false;
    // The result of the upgrade is not needed: a right password still gives true when its hash
    // could not be written.
    UpgradePlainPassword(admin.settings, admin.store, entered);
    return true;
}

bool IsChangePasswordEnabled(std::string_view current, std::string_view newPassword, std::string_view confirmation)
{
    // Only the lengths count for the button. Whether the new entries match is left to
    // ChangePasswordStep, once it is pressed.
    return LongEnough(current) && LongEnough(newPassword) && LongEnough(confirmation);
}

bool IsCreatePasswordEnabled(std::string_view newPassword, std::string_view confirmation)
{
    return LongEnough(newPassword) && LongEnough(confirmation);
}

PasswordStep ChangePasswordStep(bool currentValid, std::string_view newPassword, std::string_view confirmation,
    int& failures)
{
    // A fresh step leaves the dialog open with nothing emptied or stored, so each case below sets
    // only what differs.
    PasswordStep step;
    if (!currentValid) {
        step.message = kCurrentPasswordIncorrect;
        step.clearCurrent = true;
        step.focus = PasswordEntry::Current;
        // The count goes up even when the new entries differ as well. In that case all three
        // entries are emptied, and the focus goes to the new password.
        ++failures;
    }
    // A mismatch replaces the first message: the administrator types both new entries again.
    if (newPassword != confirmation) {
        step.message = kNewPasswordsDiffer;
        step.clearNewAndConfirmation = true;
        step.focus = PasswordEntry::New;
    }
    // An empty message is the sign that both checks passed, so a new check must set a message to
    // keep the password from being stored. With a limit of 2, the first and second failures leave
    // the dialog open, and the count of 3 closes it.
    if (step.message.empty()) {
        step.store = true;
        step.end = DialogEnd::Ok;
    } else if (failures > kMaxCurrentPasswordFailures) {
        step.end = DialogEnd::Cancel;  // the third wrong current password ends the dialog
    }
    return step;
}

PasswordStep CreatePasswordStep(std::string_view newPassword, std::string_view confirmation)
{
    PasswordStep step;
    // The entries are compared byte for byte. There is no count of failures here, so a mismatch
    // can be repeated without ending the dialog.
    if (newPassword != confirmation) {
        step.message = kNewPasswordEntriesDiffer;
        step.clearNewAndConfirmation = true;
        step.focus = PasswordEntry::New;
        return step;
    }
    step.store = true;
    step.end = DialogEnd::Ok;
    return step;
}

PasswordWriteStep AfterPasswordWrite(const AdminContext& admin, PasswordWrite write)
{
    // The step starts as staying open, which is what lets the user try again when no hash could be
    // made.
    PasswordWriteStep step;
    switch (write) {
    case PasswordWrite::Stored:
        step.end = DialogEnd::Ok;
        break;
    case PasswordWrite::NoHash:
        step.message = kPasswordNotStored;
        break;
    case PasswordWrite::NotWritten:
        // The write's result does not carry the cause, so it is taken from the store, before
        // another save can replace it.
        step.message = PasswordNotWrittenMessage(admin.SettingsFile(), admin.programFolder, admin.store.LastSaveProblem());
        step.end = DialogEnd::Cancel;
        break;
    }
    return step;
}

}  // namespace wayfend
