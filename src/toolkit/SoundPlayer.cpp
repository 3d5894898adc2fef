#include "toolkit/SoundPlayer.h"

#include "core/support/Sound.h"

#include <gst/gst.h>

#include <iostream>
#include <string>

namespace wayfend {

namespace {

// Whether the machine has a sound output at all, asked once: without one, the audio sinks'
// libraries (ALSA's above all) write their complaints to standard error at every attempt,
// so the player never builds a pipeline and stays silent for the run.
bool HasAudioOutput()
{
    g_autoptr(GstDeviceMonitor) monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Sink", nullptr);
    g_autolist(GstDevice) devices = gst_device_monitor_get_devices(monitor);
    return devices != nullptr;
}

// End of the sound and errors (no sound device, say) return the pipeline to rest quietly.
gboolean OnBusMessage(GstBus*, GstMessage* message, gpointer playbin)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        gst_element_set_state(GST_ELEMENT(playbin), GST_STATE_NULL);
    return G_SOURCE_CONTINUE;
}

}  // namespace

CSoundPlayer::~CSoundPlayer()
{
    if (!m_pPlaybin)
        return;
    gst_element_set_state(m_pPlaybin, GST_STATE_NULL);
    g_autoptr(GstBus) bus = gst_element_get_bus(m_pPlaybin);
    gst_bus_remove_watch(bus);
    gst_object_unref(m_pPlaybin);
}

void CSoundPlayer::Play(int resourceId)
{
    // Like every message box, every sound is noted on standard error for logs and tests.
    std::cerr << "sound: " << resourceId << std::endl;
    if (!EnsurePipeline())
        return;
    gst_element_set_state(m_pPlaybin, GST_STATE_NULL);
    std::string uri = "resource:///org/wayfend/sounds/" + std::to_string(resourceId) + ".wav";
    g_object_set(m_pPlaybin, "uri", uri.c_str(), nullptr);
    gst_element_set_state(m_pPlaybin, GST_STATE_PLAYING);
}

bool CSoundPlayer::EnsurePipeline()
{
    if (m_pPlaybin)
        return true;
    if (m_bFailed)
        return false;
    if (!gst_init_check(nullptr, nullptr, nullptr) || !HasAudioOutput()
        || !(m_pPlaybin = gst_element_factory_make("playbin", nullptr))) {
        m_bFailed = true;
        return false;
    }
    // Owned by the player: the factory's floating reference is taken here.
    gst_object_ref_sink(m_pPlaybin);
    // Only audio: a video sink must never open a window of its own.
    GstElement* fakeVideo = gst_element_factory_make("fakesink", nullptr);
    if (fakeVideo)
        g_object_set(m_pPlaybin, "video-sink", fakeVideo, nullptr);
    g_autoptr(GstBus) bus = gst_element_get_bus(m_pPlaybin);
    gst_bus_add_watch(bus, OnBusMessage, m_pPlaybin);
    return true;
}

}  // namespace wayfend
