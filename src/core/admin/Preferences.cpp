#include "core/admin/Preferences.h"

#include "core/admin/WebsiteDialogRules.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsAccess.h"
#include "core/support/FileUtils.h"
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

PreferencesChoices CurrentPreferences()
{
    return PreferencesChoices{
        .sitesFilePath = AppSettings.sitesFilePath,
        .playUrlRejectSound = AsFlag(AppSettings.playUrlRejectSound),
        .allowPrint = AsFlag(AppSettings.allowPrint),
        .allowFileUrls = AsFlag(AppSettings.allowFileUrls),
        .allowMailTo = AsFlag(AppSettings.allowMailTo),
        .allowJavaGoogleUrls = AsFlag(AppSettings.allowJavaGoogleUrls),
        .idleResetMinutes = AppSettings.idleResetMinutes,
    };
}

std::string StorePreferences(const PreferencesChoices& choices, int& sitesFileChanged)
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

    if (path != AppSettings.sitesFilePath) {
        ++sitesFileChanged;
        AppSettings.sitesFilePath = path;
        PutSettingString("Setup", "SitesFile", path);
    }

    AppSettings.playUrlRejectSound = AsFlag(choices.playUrlRejectSound);
    AppSettings.allowPrint = AsFlag(choices.allowPrint);
    AppSettings.allowFileUrls = AsFlag(choices.allowFileUrls);
    AppSettings.allowMailTo = AsFlag(choices.allowMailTo);
    AppSettings.allowJavaGoogleUrls = AsFlag(choices.allowJavaGoogleUrls);
    // Each write rewrites the settings file; a failed write leaves only the in-memory value, and
    // says why.
    std::optional<SaveProblem> failed;
    auto put = [&failed](std::string_view key, int value) {
        if (PutSettingInt("Setup", key, value) != 1 && !failed)
            failed = LastSettingsSaveProblem();
    };
    put("AllowFileUrls", AppSettings.allowFileUrls);
    put("PlayUrlRejectSound", AppSettings.playUrlRejectSound);
    put("AllowPrint", AppSettings.allowPrint);
    put("AllowMailTo", AppSettings.allowMailTo);
    put("AllowJavaGoogleUrls", AppSettings.allowJavaGoogleUrls);
    if (choices.idleResetMinutes != AppSettings.idleResetMinutes) {
        AppSettings.idleResetMinutes = choices.idleResetMinutes;
        put("IdleResetMinutes", AppSettings.idleResetMinutes);
    }
    if (failed)
        return PreferencesNotStoredMessage(GetResourcePath(kSettingsFileName), *failed);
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
