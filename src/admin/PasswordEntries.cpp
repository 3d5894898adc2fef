/*
 * Carries out what a PasswordStep has decided: it empties and focuses the entries first, then
 * either stores the new password or shows the step's message.
 */
#include "admin/PasswordEntries.h"

#include "core/admin/AdminPassword.h"
#include "toolkit/MessageBox.h"

namespace wayfend {

DialogEnd ApplyPasswordStep(const AdminContext& admin, const std::string& captionHead, const PasswordStep& step,
    const PasswordEntries& entries, const std::string& newPassword)
{
    if (step.clearCurrent && entries.current)
        entries.current->set_text("");
    if (step.clearNewAndConfirmation) {
        entries.newPassword.set_text("");
        entries.confirmation.set_text("");
    }
    // Without a current entry, a step that names it moves no focus.
    if (step.focus == PasswordEntry::Current && entries.current)
        entries.current->grab_focus();
    else if (step.focus == PasswordEntry::New)
        entries.newPassword.grab_focus();

    // When storing, the result of the write decides the message and the ending; step.message and
    // step.end go unused.
    if (step.store) {
        const PasswordWriteStep written =
            AfterPasswordWrite(admin, StoreAdminPassword(admin.settings, admin.store, newPassword));
        if (!written.message.empty())
            ShowMessageBox(captionHead, written.message);
        return written.end;
    }
    ShowMessageBox(captionHead, step.message);
    return step.end;
}

}  // namespace wayfend
