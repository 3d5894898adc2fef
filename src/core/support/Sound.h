// Sound requests of the program. The core decides whether a sound is due; the toolkit layer
// registers the player that makes it heard, so the core stays free of any sound library.
#pragma once

#include <functional>

namespace wayfend {

// Resource number of the reject sound.
inline constexpr int kRejectSoundResource = 155;

enum class ForceSound { No, Yes };
// Whether the program plays sounds at all: the setting "PlaySounds", which the caller reads.
enum class Sounds { Off, On };

// Plays the sound resource asynchronously when sounds are on or the caller forces it; resource 0
// never plays.
void PlayResourceSound(int resourceId, ForceSound force, Sounds sounds);

// The player that makes a sound heard; without one, requests are silent.
using SoundPlayer = std::function<void(int resourceId)>;
void SetSoundPlayer(SoundPlayer player);

}  // namespace wayfend
