// The end of the session as the system announces it: a request to end (SIGTERM from a session
// manager or a shut-down, SIGHUP from a closed terminal, SIGINT from Ctrl+C) or the loss of the
// display connection (a logout, a display server that went away). The program then ends through
// its own shut-down, as File Exit ends it, instead of being cut off with its log unfinished.
#pragma once

#include <functional>
#include <vector>

typedef struct _GdkDisplay GdkDisplay;

namespace wayfend {

class CSessionEndWatch {
public:
    // `onEnd` runs from the main loop, once, when the session ends.
    explicit CSessionEndWatch(std::function<void()> onEnd);
    // The signals get their default handling back.
    ~CSessionEndWatch();
    CSessionEndWatch(const CSessionEndWatch&) = delete;
    CSessionEndWatch& operator=(const CSessionEndWatch&) = delete;

    // Watches the connection of the default display as well; once it is open.
    void WatchDisplay();
    // True once the display's connection is known to be lost, before the main loop has run the
    // end of the session.
    bool DisplayLost() const;

private:
    enum class Cause { Requested, DisplayLost };
    void End(Cause cause);

    std::function<void()> m_onEnd;
    bool m_bEnded = false;
    bool m_bEndedByDisplay = false;
    std::vector<unsigned> m_signalSources;
    GdkDisplay* m_pDisplay = nullptr;
    unsigned long m_closedHandler = 0;
};

}  // namespace wayfend
