/*
 * Passes a sound request on to the registered player when the cached setting or the caller's force
 * allows it.
 */
#include "core/support/Sound.h"

#include "core/settings/SettingsAccess.h"

namespace wayfend {

namespace {
constexpr int kNotRead = -1;
int g_nPlaySounds = kNotRead;
SoundPlayer g_soundPlayer;
}  // namespace

void PlayResourceSound(int resourceId, ForceSound force)
{
    if (g_nPlaySounds == kNotRead)
        g_nPlaySounds = GetSettingInt("Setup", "PlaySounds", 1);
    // The player is tested because calling an empty std::function throws.
    if ((g_nPlaySounds != 0 || force == ForceSound::Yes) && resourceId != 0 && g_soundPlayer)
        g_soundPlayer(resourceId);
}

void SetSoundPlayer(SoundPlayer player)
{
    g_soundPlayer = std::move(player);
}

void ResetSoundSetting()
{
    g_nPlaySounds = kNotRead;
}

}  // namespace wayfend
