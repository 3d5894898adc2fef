#include "admin/AdminMode.h"

#include "admin/AdminPassword.h"
#include "settings/AppSettings.h"

#include <glib.h>

namespace wayfend {

namespace {

constexpr int kAdminModeOn = 1;
constexpr int kAdminModeOff = 0;

bool LongEnough(std::string_view entry)
{
    return EntryLength(entry) >= kMinPasswordEntry;
}

}  // namespace

std::size_t EntryLength(std::string_view entry)
{
    return static_cast<std::size_t>(g_utf8_strlen(entry.data(), static_cast<gssize>(entry.size())));
}

void ToggleAdminMode(IAdminModeHost& host)
{
    const int before = g_bAdminMode;
    if (before == kAdminModeOn)
        g_bAdminMode = kAdminModeOff;  // leaving needs no password
    else if (!IsAdminPasswordSet())
        host.RunCreatePasswordDialog();  // the mode stays off; the next toggle asks for it
    else
        host.RunPasswordDialog();

    if (g_bAdminMode == before)
        return;
    host.RefreshModeIndicator();
    host.MarkBrowserViewForRecreation();
    host.ReloadSitesList();
}

int AdminModeForPassword(std::string_view entered)
{
    return IsAdminPassword(entered) ? kAdminModeOn : kAdminModeOff;
}

bool IsChangePasswordEnabled(std::string_view current, std::string_view newPassword, std::string_view confirmation)
{
    return LongEnough(current) && LongEnough(newPassword) && LongEnough(confirmation);
}

bool IsCreatePasswordEnabled(std::string_view newPassword, std::string_view confirmation)
{
    return LongEnough(newPassword) && LongEnough(confirmation);
}

PasswordStep ChangePasswordStep(bool currentValid, std::string_view newPassword, std::string_view confirmation,
    int& failures)
{
    PasswordStep step;
    if (!currentValid) {
        step.message = kCurrentPasswordIncorrect;
        step.clearCurrent = true;
        step.focus = PasswordEntry::Current;
        ++failures;
    }
    // A mismatch replaces the first message: the administrator types both new entries again.
    if (newPassword != confirmation) {
        step.message = kNewPasswordsDiffer;
        step.clearNewAndConfirmation = true;
        step.focus = PasswordEntry::New;
    }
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

}  // namespace wayfend
