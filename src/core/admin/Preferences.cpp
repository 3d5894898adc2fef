/*
 * Carries the Preferences dialog's choices out of the settings and back into them and the settings
 * file. StorePreferences checks everything first, then changes the values in memory, then writes
 * them, and returns a text only when something was refused or failed.
 */
#include "core/admin/Preferences.h"

#include "core/admin/WebsiteDialogRules.h"
#include "core/settings/AppSettings.h"
#include "core/support/IdleReset.h"
#include "core/support/Translation.h"

#include <optional>

namespace wayfend {

PreferencesChoices CurrentPreferences(const CAppSettings& settings)
{
    return PreferencesChoices{
        .sitesFilePath = settings.sitesFilePath,
        .playUrlRejectSound = settings.playUrlRejectSound,
        .allowPrint = settings.allowPrint,
        .allowFileUrls = settings.allowFileUrls,
        .allowMailTo = settings.allowMailTo,
        .allowJavaGoogleUrls = settings.allowJavaGoogleUrls,
        .idleResetMinutes = settings.idleResetMinutes,
    };
}

std::string StorePreferences(CAppSettings& settings, CSettingsStore& store, const PreferencesChoices& choices,
    int& sitesFileChanged)
{
    // The trimmed path is the one that is checked, compared and stored, so spaces around an
    // unchanged path do not count as a change.
    const std::string path = TrimWhiteSpace(choices.sitesFilePath);
    if (path.size() >= kMaxSitesFilePath)
        return kSitesFilePathTooLong;
    if (path.empty())
        return kSitesFileNameEmpty;
    if (HoldsTabOrLineBreak(path))
        return kSitesFilePathHoldsLineBreak;
    // This is the last check. No setting may be changed above it, or a refused dialog would leave
    // some choices applied.
    if (choices.idleResetMinutes < 0 || choices.idleResetMinutes > kMaxIdleResetMinutes)
        return kIdleResetOutOfRange;

    if (path != settings.sitesFilePath) {
        ++sitesFileChanged;
        settings.sitesFilePath = path;
        store.PutString("Setup", "SitesFile", path);
    }

    // The switches take effect in memory before any write, so they hold even if the file cannot be
    // written.
    settings.playUrlRejectSound = choices.playUrlRejectSound;
    settings.allowPrint = choices.allowPrint;
    settings.allowFileUrls = choices.allowFileUrls;
    settings.allowMailTo = choices.allowMailTo;
    settings.allowJavaGoogleUrls = choices.allowJavaGoogleUrls;
    // Each write rewrites the settings file; a failed write leaves only the in-memory value, and
    // says why.
    std::optional<SaveProblem> failed;
    // Only the first failure is kept, read from the store before the next write can replace it.
    // Later values are still tried after a failure.
    auto put = [&failed, &store](std::string_view key, int value) {
        if (store.PutInt("Setup", key, value) != 1 && !failed)
            failed = store.LastSaveProblem();
    };
    // The settings file holds a switch as 1 or 0.
    auto putSwitch = [&put](std::string_view key, bool on) { put(key, on ? 1 : 0); };
    putSwitch("AllowFileUrls", settings.allowFileUrls);
    putSwitch("PlayUrlRejectSound", settings.playUrlRejectSound);
    putSwitch("AllowPrint", settings.allowPrint);
    putSwitch("AllowMailTo", settings.allowMailTo);
    putSwitch("AllowJavaGoogleUrls", settings.allowJavaGoogleUrls);
    // The comparison must come before the assignment, which makes both sides equal.
    if (choices.idleResetMinutes != settings.idleResetMinutes) {
        settings.idleResetMinutes = choices.idleResetMinutes;
        put("IdleResetMinutes", settings.idleResetMinutes);
    }
    if (failed)
        return PreferencesNotStoredMessage(store.FilePath(), *failed);
    return {};
}

std::string PreferencesNotStoredMessage(const std::string& settingsFile, const SaveProblem& cause)
{
    // A failure without a known cause is worded as a missing permission, so the sentence always
    // gives a reason.
    const std::string why = cause.failure == SaveFailure::Permission || cause.failure == SaveFailure::None
        ? std::string(_("you do not have permission to write it"))
        : SaveCauseClause(cause);
    return FormatText(_("The preferences could not be stored in the Wayfend settings file %1: %2. They apply until "
                        "Wayfend ends.\r\n\r\nChoose OK to try again, or Cancel."),
        {settingsFile, why});
}

}  // namespace wayfend
