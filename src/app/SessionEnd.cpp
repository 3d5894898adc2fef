#include "app/SessionEnd.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <X11/Xlib.h>

#include <csignal>
#include <iostream>

namespace wayfend {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Xlib's handler of a lost connection is process-wide; it reaches the watch through these.
Display* g_pWatchedDisplay = nullptr;
XIOErrorHandler g_previousIOErrorHandler = nullptr;
bool g_bDisplayLost = false;
std::function<void()> g_onDisplayLost;

// GDK's own handler ends the process on the spot (_exit), before anything is closed. For the
// watched display this one only notes the loss; Xlib then calls the display's exit handler.
int OnXIOError(Display* display)
{
    if (display != g_pWatchedDisplay)
        return g_previousIOErrorHandler ? g_previousIOErrorHandler(display) : 0;
    return 0;
}

// Returning from here leaves the connection marked broken: every later request on it returns at
// once, so the windows can still be taken down while the shut-down runs from the main loop.
void OnXIOErrorExit(Display*, void*)
{
    if (g_bDisplayLost)
        return;
    g_bDisplayLost = true;
    std::cerr << "wayfend: the connection to the display was lost; ending." << std::endl;
    g_idle_add(
        [](gpointer) -> gboolean {
            if (g_onDisplayLost)
                g_onDisplayLost();
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

}  // namespace

CSessionEndWatch::CSessionEndWatch(std::function<void()> onEnd)
    : m_onEnd(std::move(onEnd))
{
    for (int signalNumber : kEndSignals) {
        m_signalSources.push_back(g_unix_signal_add(
            signalNumber,
            [](gpointer watch) -> gboolean {
                static_cast<CSessionEndWatch*>(watch)->End(Cause::Requested);
                return G_SOURCE_CONTINUE;
            },
            this));
    }
}

CSessionEndWatch::~CSessionEndWatch()
{
    // With its last source gone, GLib gives each signal its default handling again.
    for (unsigned source : m_signalSources)
        g_source_remove(source);
    if (m_pDisplay) {
        g_signal_handler_disconnect(m_pDisplay, m_closedHandler);
        g_onDisplayLost = nullptr;
    }
}

void CSessionEndWatch::WatchDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || m_pDisplay)
        return;
    m_pDisplay = display;
    // A display closed through GDK says so itself.
    m_closedHandler = g_signal_connect(display, "closed",
        G_CALLBACK(+[](GdkDisplay*, gboolean, gpointer watch) {
            static_cast<CSessionEndWatch*>(watch)->End(Cause::DisplayLost);
        }),
        this);
    // On X11 a lost connection never gets that far: Xlib reports it to its I/O error handler.
    if (!GDK_IS_X11_DISPLAY(display))
        return;
    g_onDisplayLost = [this] { End(Cause::DisplayLost); };
    g_pWatchedDisplay = GDK_DISPLAY_XDISPLAY(display);
    g_previousIOErrorHandler = XSetIOErrorHandler(OnXIOError);
    XSetIOErrorExitHandler(g_pWatchedDisplay, OnXIOErrorExit, nullptr);
}

bool CSessionEndWatch::DisplayLost() const
{
    return g_bDisplayLost || m_bEndedByDisplay;
}

void CSessionEndWatch::End(Cause cause)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_bEndedByDisplay = cause == Cause::DisplayLost;
    if (m_onEnd)
        m_onEnd();
}

}  // namespace wayfend
