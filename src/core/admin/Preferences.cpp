#include "core/admin/Preferences.h"

#include "core/admin/WebsiteDialogRules.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsAccess.h"
#include "core/support/IdleReset.h"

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
    // Each write rewrites the settings file; a failed write leaves only the in-memory value.
    PutSettingInt("Setup", "AllowFileUrls", AppSettings.allowFileUrls);
    PutSettingInt("Setup", "PlayUrlRejectSound", AppSettings.playUrlRejectSound);
    PutSettingInt("Setup", "AllowPrint", AppSettings.allowPrint);
    PutSettingInt("Setup", "AllowMailTo", AppSettings.allowMailTo);
    PutSettingInt("Setup", "AllowJavaGoogleUrls", AppSettings.allowJavaGoogleUrls);
    if (choices.idleResetMinutes != AppSettings.idleResetMinutes) {
        AppSettings.idleResetMinutes = choices.idleResetMinutes;
        PutSettingInt("Setup", "IdleResetMinutes", AppSettings.idleResetMinutes);
    }
    return {};
}

}  // namespace wayfend
