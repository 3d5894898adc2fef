// The sound player of the program: plays the program's WAVE resources through GStreamer's
// playbin, asynchronously; a new request cuts off the sound still playing. A machine without a
// sound output is found at the first request, and the player stays silent from then on.
#pragma once

namespace wayfend {

// Registers the player with the core's sound requests (support/Sound.h).
void InstallSoundPlayer();

}  // namespace wayfend
