#include "core/admin/Preferences.h"

#include "core/admin/WebsiteDialogRules.h"
#include "core/settings/AppSettings.h"
#include "core/support/IdleReset.h"
#include "core/support/Translation.h"

#include <optional>

namespace wayfend {

namespace {

int AsFlag(int ticked)
{
    return ticked != 0 ? 1 : 0;
}

}  // namespace

PreferencesChoices CurrentPreferences(const CAppSettings& settings)
{
    return PreferencesChoices{
        .sitesFilePath = settings.sitesFilePath,
        .playUrlRejectSound = AsFlag(settings.playUrlRejectSound),
        .allowPrint = AsFlag(settings.allowPrint),
        .allowFileUrls = AsFlag(settings.allowFileUrls),
        .allowMailTo = AsFlag(settings.allowMailTo),
        .allowJavaGoogleUrls = AsFlag(settings.allowJavaGoogleUrls),
        .idleResetMinutes = settings.idleResetMinutes,
    };
}

std::string StorePreferences(CAppSettings& settings, CSettingsStore& store, const PreferencesChoices& choices,
    int& sitesFileChanged)
{
    const std::string path = TrimWhiteSpace(choices.sitesFilePath);
    if (path.size() >= kMaxSitesFilePath)
        return kSitesFilePathTooLong;
    if (path.empty())
        return kSitesFileNameEmpty;
    if (HoldsTabOrLineBreak(path))
        return kSitesFilePathHoldsLineBreak;
    if (choices.idleResetMinutes < 0 || choices.idleResetMinutes > kMaxIdleResetMinutes)
        return kIdleResetOutOfRange;

    if (path != settings.sitesFilePath) {
        ++sitesFileChanged;
        settings.sitesFilePath = path;
        store.PutString("Setup", "SitesFile", path);
    }

    settings.playUrlRejectSound = AsFlag(choices.playUrlRejectSound);
    settings.allowPrint = AsFlag(choices.allowPrint);
    settings.allowFileUrls = AsFlag(choices.allowFileUrls);
    settings.allowMailTo = AsFlag(choices.allowMailTo);
    settings.allowJavaGoogleUrls = AsFlag(choices.allowJavaGoogleUrls);
    // Each write rewrites the settings file; a failed write leaves only the in-memory value, and
    // says why.
    std::optional<SaveProblem> failed;
    auto put = [&failed, &store](std::string_view key, int value) {
        if (store.PutInt("Setup", key, value) != 1 && !failed)
            failed = store.LastSaveProblem();
    };
    put("AllowFileUrls", settings.allowFileUrls);
    put("PlayUrlRejectSound", settings.playUrlRejectSound);
    put("AllowPrint", settings.allowPrint);
    put("AllowMailTo", settings.allowMailTo);
    put("AllowJavaGoogleUrls", settings.allowJavaGoogleUrls);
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
    const std::string why = cause.failure == SaveFailure::Permission || cause.failure == SaveFailure::None
        ? std::string(_("you do not have permission to write it"))
        : SaveCauseClause(cause);
    return FormatText(_("The preferences could not be stored in the Wayfend settings file %1: %2. They apply until "
                        "Wayfend ends.\r\n\r\nChoose OK to try again, or Cancel."),
        {settingsFile, why});
}

}  // namespace wayfend
