/*
 * Decides whether a sound request reaches the player.
 */
#include "core/support/Sound.h"

namespace wayfend {

void PlayResourceSound(int resourceId, ForceSound force, Sounds sounds, const SoundPlayer& player)
{
    // Calling an empty std::function would throw, hence the last test.
    if ((sounds == Sounds::On || force == ForceSound::Yes) && resourceId != 0 && player)
        player(resourceId);
}

}  // namespace wayfend
