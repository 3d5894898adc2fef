#include "core/settings/AppSettings.h"

#include "core/settings/SettingsAccess.h"
#include "core/support/FileUtils.h"
#include "core/support/IdleReset.h"
#include "core/support/KioskSession.h"

#include <glib.h>

#include <algorithm>
#include <optional>

namespace wayfend {

CAppSettings AppSettings;
int debugLevel = 0;
std::string displayName;
bool g_bAdminMode = false;
int g_nUserProblemReports = 0;

namespace {
std::optional<Sounds> g_playSounds;
}  // namespace

bool IsPasswordHash(std::string_view stored)
{
    return stored.size() > kMaxPlainPasswordLength && stored.starts_with(kPasswordHashPrefix);
}

bool IsAcceptableMagic(std::string_view magic)
{
    return (!magic.empty() && magic.size() <= kMaxPlainPasswordLength) || IsPasswordHash(magic);
}

CAppSettings ReadAppSettings()
{
    CAppSettings settings;

    // "Magic" holds the password's hash, or an older installation's plain password.
    std::string magic = GetSettingString("Setup", "Magic");
    if (IsAcceptableMagic(magic))
        settings.adminPassword = magic;

    // A bare file name lies in the resource folder; anything with a folder in it is used as is.
    std::string sitesFile = GetSettingString("Setup", "SitesFile", kDefaultSitesFile);
    if (sitesFile.find(kPathSeparator) == std::string::npos)
        settings.sitesFilePath = GetResourcePath(sitesFile);
    else
        settings.sitesFilePath = sitesFile;

    settings.allowFileUrls = GetSettingInt("Setup", "AllowFileUrls", 1);
    settings.playUrlRejectSound = GetSettingInt("Setup", "PlayUrlRejectSound", 1);
    settings.allowPrint = GetSettingInt("Setup", "AllowPrint", 1);
    settings.allowMailTo = GetSettingInt("Setup", "AllowMailTo", 0);
    settings.allowJavaGoogleUrls = GetSettingInt("Setup", "AllowJavaGoogleUrls", 0);
    // A kiosk serves one visitor after another: there the reset is on unless the file says
    // otherwise. A negative value is off, like 0.
    const int idleMinutes = GetSettingInt("Setup", "IdleResetMinutes", IsKioskSession() ? kKioskIdleResetMinutes : 0);
    settings.idleResetMinutes = std::clamp(idleMinutes, 0, kMaxIdleResetMinutes);

    std::string welcome = GetSettingString("Setup", "Welcome", "");
    settings.welcomeUrl = welcome.empty() ? std::string(kDefaultWelcomePage) : welcome;
    return settings;
}

void LoadAppSettings()
{
    AppSettings = ReadAppSettings();
}

AppSettingsTakeIn TakeInAppSettings(const CAppSettings& running, const CAppSettings& fromFile)
{
    AppSettingsTakeIn takeIn;
    takeIn.settings = fromFile;
    takeIn.settings.welcomeUrl = running.welcomeUrl;
    const CAppSettings& now = takeIn.settings;
    takeIn.sitesFileChanged = now.sitesFilePath != running.sitesFilePath;
    takeIn.printingRefused = running.allowPrint != 0 && now.allowPrint == 0;
    takeIn.changed = now != running;
    return takeIn;
}

Sounds PlaySoundsSetting()
{
    if (!g_playSounds)
        g_playSounds = GetSettingInt("Setup", "PlaySounds", 1) != 0 ? Sounds::On : Sounds::Off;
    return *g_playSounds;
}

void ResetSoundSetting()
{
    g_playSounds.reset();
}

void PlayRejectSound()
{
    if (AppSettings.playUrlRejectSound != 0)
        PlayResourceSound(kRejectSoundResource, ForceSound::No, PlaySoundsSetting());
}

std::vector<std::string> ReadRequiredFiles()
{
    std::vector<std::string> entries;
    for (int k = 1; k < 999; ++k) {
        g_autofree gchar* key = g_strdup_printf("File%02d", k);
        std::string entry = GetSettingString("RequiredFiles", key, "");
        if (entry.empty())
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

int ReadDebugLevel()
{
    return GetSettingInt("Setup", "DebugView", 0) == kDebugModeLevel ? kDebugModeLevel : 0;
}

}  // namespace wayfend
