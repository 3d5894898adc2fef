// The sound player of the program: plays the program's WAVE resources through GStreamer's
// playbin, asynchronously; a new request cuts off the sound still playing. A machine without a
// sound output is found at the first request, and the player stays silent from then on.
#pragma once

typedef struct _GstElement GstElement;  // NOLINT(bugprone-reserved-identifier): GStreamer's own name

namespace wayfend {

// The application owns the one player; its playbin is made on the first request and kept
// while the player lives.
class CSoundPlayer {
public:
    CSoundPlayer() = default;
    ~CSoundPlayer();
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    void Play(int resourceId);

private:
    bool EnsurePipeline();

    GstElement* m_pPlaybin = nullptr;
    bool m_bFailed = false;
};

}  // namespace wayfend
