// Sound requests of the program. The core decides whether a sound is due; the player that makes
// it heard is the toolkit layer's, handed in by whoever asks, so the core stays free of any sound
// library.
#pragma once

#include <functional>

namespace wayfend {

// Resource number of the reject sound.
inline constexpr int kRejectSoundResource = 155;

enum class ForceSound { No, Yes };
// Whether the program plays sounds at all: the setting "PlaySounds", which the caller reads.
enum class Sounds { Off, On };

// The player that makes a sound heard; without one, requests are silent.
using SoundPlayer = std::function<void(int resourceId)>;

// Plays the sound resource asynchronously when sounds are on or the caller forces it; resource 0
// never plays.
void PlayResourceSound(int resourceId, ForceSound force, Sounds sounds, const SoundPlayer& player);

}  // namespace wayfend
