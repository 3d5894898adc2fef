#include "core/settings/AppSettings.h"

#include "core/support/FileUtils.h"
#include "core/support/FolderShare.h"
#include "core/support/IdleReset.h"
#include "core/support/KioskSession.h"

#include <glib.h>

#include <algorithm>
#include <optional>

namespace wayfend {

bool IsPasswordHash(std::string_view stored)
{
    return stored.size() > kMaxPlainPasswordLength && stored.starts_with(kPasswordHashPrefix);
}

bool IsAcceptableMagic(std::string_view magic)
{
    return (!magic.empty() && magic.size() <= kMaxPlainPasswordLength) || IsPasswordHash(magic);
}

CAppSettings ReadAppSettings(const CSettingsStore& store, std::string_view resourceFolder)
{
    CAppSettings settings;

    // "Magic" holds the password's hash, or an older installation's plain password.
    std::string magic = store.GetString("Setup", "Magic");
    if (IsAcceptableMagic(magic))
        settings.adminPassword = magic;

    // A bare file name lies in the resource folder; anything with a folder in it is used as is.
    std::string sitesFile = store.GetString("Setup", "SitesFile", kDefaultSitesFile);
    if (sitesFile.find(kPathSeparator) == std::string::npos)
        settings.sitesFilePath = ProgramFolders{.program = {}, .resources = std::string(resourceFolder)}.ResourcePath(sitesFile);
    else
        settings.sitesFilePath = sitesFile;

    // A switch is on for any number but 0 (2 and -1 too); an empty or unreadable value is 0.
    settings.allowFileUrls = store.GetInt("Setup", "AllowFileUrls", 1) != 0;
    settings.playUrlRejectSound = store.GetInt("Setup", "PlayUrlRejectSound", 1) != 0;
    settings.allowPrint = store.GetInt("Setup", "AllowPrint", 1) != 0;
    settings.allowMailTo = store.GetInt("Setup", "AllowMailTo", 0) != 0;
    settings.allowJavaGoogleUrls = store.GetInt("Setup", "AllowJavaGoogleUrls", 0) != 0;
    // A kiosk serves one visitor after another: there the reset is on unless the file says
    // otherwise. A negative value is off, like 0.
    const int idleMinutes = store.GetInt("Setup", "IdleResetMinutes", IsKioskSession() ? kKioskIdleResetMinutes : 0);
    settings.idleResetMinutes = std::clamp(idleMinutes, 0, kMaxIdleResetMinutes);

    settings.playSounds = store.GetInt("Setup", "PlaySounds", 1) != 0 ? Sounds::On : Sounds::Off;

    std::string welcome = store.GetString("Setup", "Welcome", "");
    settings.welcomeUrl = welcome.empty() ? std::string(kDefaultWelcomePage) : welcome;
    return settings;
}

AppSettingsTakeIn TakeInAppSettings(const CAppSettings& running, const CAppSettings& fromFile)
{
    AppSettingsTakeIn takeIn;
    takeIn.settings = fromFile;
    takeIn.settings.welcomeUrl = running.welcomeUrl;
    const CAppSettings& now = takeIn.settings;
    takeIn.sitesFileChanged = now.sitesFilePath != running.sitesFilePath;
    takeIn.printingRefused = PrintingAllowed(running) && !PrintingAllowed(now);
    // Sounds on or off is heard at the next sound and changes nothing on screen.
    CAppSettings compared = now;
    compared.playSounds = running.playSounds;
    takeIn.changed = compared != running;
    return takeIn;
}

void PlayRejectSound(const CAppSettings& settings, const SoundPlayer& player)
{
    if (settings.playUrlRejectSound)
        PlayResourceSound(kRejectSoundResource, ForceSound::No, settings.playSounds, player);
}

std::vector<std::string> ReadRequiredFiles(const CSettingsStore& store)
{
    std::vector<std::string> entries;
    for (int k = 1; k < 999; ++k) {
        g_autofree gchar* key = g_strdup_printf("File%02d", k);
        std::string entry = store.GetString("RequiredFiles", key, "");
        if (entry.empty())
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool RunsFromNetworkLocation()
{
    static const bool fromNetwork = IsNetworkLocation(GetResourcePath(kSettingsFileName));
    return fromNetwork;
}

int ReadDebugLevel(const CSettingsStore& store)
{
    return store.GetInt("Setup", "DebugView", 0) == kDebugModeLevel ? kDebugModeLevel : 0;
}

}  // namespace wayfend
