// The sound player of the program: plays the program's WAVE resources through GStreamer's
// playbin, asynchronously; a new request cuts off the sound still playing. Where there is no
// sound device the request fails quietly.
#pragma once

namespace wayfend {

// Registers the player with the core's sound requests (support/Sound.h).
void InstallSoundPlayer();

}  // namespace wayfend
