// The web processes' memory limit, held by the program itself. The engine looks at a web
// process's memory about once a second, whatever its poll interval is set to (it keeps its last
// reading for a second), and a page that allocates in a loop takes gigabytes in that time. A
// thread of the program's own reads each of the program's web processes' memory, every few
// milliseconds near the limit, and ends one at once when it is past the limit; its views then
// hear of a web process ended past its memory limit, as when the engine ends one.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace wayfend {

class CWebProcessWatch {
public:
    // Starts the watch's thread for the limit, in bytes; the thread ends with the watch.
    explicit CWebProcessWatch(std::uint64_t limitBytes);
    ~CWebProcessWatch();
    CWebProcessWatch(const CWebProcessWatch&) = delete;
    CWebProcessWatch& operator=(const CWebProcessWatch&) = delete;

    // Looks for new web processes over the next moments: a view is starting a load, which may
    // start one. Web processes are also looked for every few seconds.
    void LookForNew() { m_lookForNew.store(true); }

    // Whether the watch ended a web process past its memory limit in the last few seconds: a
    // view whose web process has just gone asks it, since for the engine that process crashed.
    bool EndedForMemoryLately() const;

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void ReadProcessTable();
    Clock::duration LookAtMemory();

    const std::uint64_t m_limitBytes;
    std::atomic<bool> m_lookForNew{true};
    std::atomic<Clock::rep> m_lastEnded{0};
    // The watch thread's own: each web process and its open status file.
    std::map<int, int> m_watched;
    // Wakes the thread from its wait between two looks when the watch goes.
    std::mutex m_stopMutex;
    std::condition_variable m_stopRequested;
    bool m_bStopping = false;
    std::thread m_thread;
};

}  // namespace wayfend
