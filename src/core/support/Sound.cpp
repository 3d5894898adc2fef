#include "core/support/Sound.h"

#include <utility>

namespace wayfend {

namespace {
SoundPlayer g_soundPlayer;
}  // namespace

void PlayResourceSound(int resourceId, ForceSound force, Sounds sounds)
{
    if ((sounds == Sounds::On || force == ForceSound::Yes) && resourceId != 0 && g_soundPlayer)
        g_soundPlayer(resourceId);
}

void SetSoundPlayer(SoundPlayer player)
{
    g_soundPlayer = std::move(player);
}

}  // namespace wayfend
