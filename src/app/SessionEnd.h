// The end of the session as the system announces it: a request to end (SIGTERM from a session
// manager or a shut-down, SIGHUP from a closed terminal, SIGINT from Ctrl+C) or the loss of the
// display connection (a logout, a display server that went away). A request to end ends the
// program through its own shut-down, as File Exit ends it; the loss of the display ends it at
// once, once its last words (the log closed) are said, instead of being cut off with its log
// unfinished.
// A signal's end is told afterwards by the exit status (128 plus the signal's number, as a shell
// reports a program the signal ended), so that the kiosk session can tell it from File Exit.
#pragma once

#include <functional>
#include <vector>

typedef struct _GdkDisplay GdkDisplay;  // NOLINT(bugprone-reserved-identifier): GDK's own name

namespace wayfend {

// The exit status of a run whose display went away under it.
inline constexpr int kExitDisplayLost = 1;

class CSessionEndWatch {
public:
    // `onEnd` runs from the main loop, once, when the session ends.
    explicit CSessionEndWatch(std::function<void()> onEnd);
    // The signals get their default handling back.
    ~CSessionEndWatch();
    CSessionEndWatch(const CSessionEndWatch&) = delete;
    CSessionEndWatch& operator=(const CSessionEndWatch&) = delete;

    // Watches the connection of the default display as well; once it is open. When the
    // connection is lost, `lastWords` runs at once, on the thread that found the loss, and the
    // process then ends with kExitDisplayLost: with the display gone every further request of
    // the toolkit or the graphics driver meets a dead connection, which Xlib and Mesa do not all
    // survive (a request larger than Xlib's buffer waits for ever, a reply that never came is
    // read), so nothing of the toolkit runs any more.
    void WatchDisplay(std::function<void()> lastWords);
    // True once the display's connection is known to be lost, before the main loop has run the
    // end of the session.
    bool DisplayLost() const;
    // The signal that asked the program to end; 0 when none did.
    int EndSignal() const { return m_nEndSignal; }

private:
    enum class Cause { Requested, DisplayLost };
    void End(Cause cause, int signalNumber = 0);

    std::function<void()> m_onEnd;
    bool m_bEnded = false;
    bool m_bEndedByDisplay = false;
    int m_nEndSignal = 0;
    std::vector<unsigned> m_signalSources;
    GdkDisplay* m_pDisplay = nullptr;
    unsigned long m_closedHandler = 0;
};

// The toolkit's start opens the display and asks the graphics driver what it offers. A display
// server that goes away meanwhile makes the driver (Mesa's GLX) read a reply that never came,
// and the program would die of a segmentation fault before it could notice anything. While a
// guard lives, a segmentation fault with the display server gone ends the program as a display
// that cannot be opened does (exit status kExitDisplayLost, a line on standard error); any other
// fault stays the crash it is. The guard tells the two apart by a connection of its own to the
// display, which the server's end closes.
class CDisplayStartGuard {
public:
    CDisplayStartGuard();
    ~CDisplayStartGuard();
    CDisplayStartGuard(const CDisplayStartGuard&) = delete;
    CDisplayStartGuard& operator=(const CDisplayStartGuard&) = delete;
};

}  // namespace wayfend
