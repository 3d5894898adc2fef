#include "app/SessionEnd.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <sys/socket.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iostream>

namespace wayfend {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// What a signal's handler needs to know: the watch and the signal.
struct SignalSource {
    CSessionEndWatch* watch;
    int signalNumber;
};

// Xlib's handler of a lost connection is process-wide; it reaches the watch through these.
Display* g_pWatchedDisplay = nullptr;
XIOErrorHandler g_previousIOErrorHandler = nullptr;
std::atomic<bool> g_bDisplayLost = false;
std::function<void()> g_lastWords;

// GDK's own handler ends the process on the spot (_exit), before anything is closed. For the
// watched display this one does nothing; Xlib then calls the display's exit handler.
int OnXIOError(Display* display)
{
    if (display != g_pWatchedDisplay)
        return g_previousIOErrorHandler ? g_previousIOErrorHandler(display) : 0;
    return 0;
}

// The program ends here, on whichever thread found the loss: returning would take the toolkit
// on with a dead connection.
[[noreturn]] void OnXIOErrorExit(Display*, void*)
{
    if (!g_bDisplayLost.exchange(true)) {
        std::cerr << "wayfend: the connection to the display was lost; ending." << std::endl;
        if (g_lastWords)
            g_lastWords();
    }
    _exit(kExitDisplayLost);
}

// The start guard's connection and the fault handling it replaced.
xcb_connection_t* g_pGuardConnection = nullptr;
int g_nGuardSocket = -1;
struct sigaction g_previousFaultAction {};

void OnStartFault(int, siginfo_t*, void*)
{
    char byte = 0;
    const ssize_t n = ::recv(g_nGuardSocket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    const bool serverGone = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    if (serverGone) {
        static const char kLine[] = "wayfend: the connection to the display was lost; ending.\n";
        [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
        _exit(kExitDisplayLost);
    }
    // Any other fault: the handling before comes back, and the fault happens again under it.
    ::sigaction(SIGSEGV, &g_previousFaultAction, nullptr);
}

}  // namespace

CSessionEndWatch::CSessionEndWatch(std::function<void()> onEnd)
    : m_onEnd(std::move(onEnd))
{
    for (int signalNumber : kEndSignals) {
        m_signalSources.push_back(g_unix_signal_add_full(
            G_PRIORITY_DEFAULT, signalNumber,
            [](gpointer data) -> gboolean {
                auto* source = static_cast<SignalSource*>(data);
                source->watch->End(Cause::Requested, source->signalNumber);
                return G_SOURCE_CONTINUE;
            },
            new SignalSource{this, signalNumber}, [](gpointer data) { delete static_cast<SignalSource*>(data); }));
    }
}

CSessionEndWatch::~CSessionEndWatch()
{
    // With its last source gone, GLib gives each signal its default handling again.
    for (unsigned source : m_signalSources)
        g_source_remove(source);
    if (m_pDisplay) {
        g_signal_handler_disconnect(m_pDisplay, m_closedHandler);
        g_lastWords = nullptr;
    }
}

void CSessionEndWatch::WatchDisplay(std::function<void()> lastWords)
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
    g_lastWords = std::move(lastWords);
    g_pWatchedDisplay = GDK_DISPLAY_XDISPLAY(display);
    g_previousIOErrorHandler = XSetIOErrorHandler(OnXIOError);
    XSetIOErrorExitHandler(g_pWatchedDisplay, OnXIOErrorExit, nullptr);
}

bool CSessionEndWatch::DisplayLost() const
{
    return g_bDisplayLost || m_bEndedByDisplay;
}

void CSessionEndWatch::End(Cause cause, int signalNumber)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_bEndedByDisplay = cause == Cause::DisplayLost;
    m_nEndSignal = signalNumber;
    if (m_onEnd)
        m_onEnd();
}

CDisplayStartGuard::CDisplayStartGuard()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // No display to lose: the toolkit says why it cannot open one.
        xcb_disconnect(connection);
        return;
    }
    g_pGuardConnection = connection;
    g_nGuardSocket = xcb_get_file_descriptor(connection);
    struct sigaction action {};
    action.sa_sigaction = OnStartFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGSEGV, &action, &g_previousFaultAction);
}

CDisplayStartGuard::~CDisplayStartGuard()
{
    if (!g_pGuardConnection)
        return;
    ::sigaction(SIGSEGV, &g_previousFaultAction, nullptr);
    g_nGuardSocket = -1;
    xcb_disconnect(g_pGuardConnection);
    g_pGuardConnection = nullptr;
}

}  // namespace wayfend
