// Sound requests of the program. The core decides whether a sound is due; the toolkit layer
// registers the player that makes it heard, so the core stays free of any sound library.
#pragma once

#include <functional>

namespace wayfend {

// Resource number of the reject sound.
inline constexpr int kRejectSoundResource = 155;

enum class ForceSound { No, Yes };

// Plays the sound resource asynchronously when sounds are on ("PlaySounds", read once on the
// first request) or the caller forces it; resource 0 never plays.
void PlayResourceSound(int resourceId, ForceSound force);

// The player that makes a sound heard; without one, requests are silent.
using SoundPlayer = std::function<void(int resourceId)>;
void SetSoundPlayer(SoundPlayer player);

// Forgets the "PlaySounds" value read, as at the start of a run.
void ResetSoundSetting();

}  // namespace wayfend
