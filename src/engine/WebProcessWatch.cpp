#include "engine/WebProcessWatch.h"

#include "core/support/ProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace wayfend {

namespace {

using Clock = std::chrono::steady_clock;

// A page allocating in a loop was seen to take up to 2.6 GB a second. The watch counts on at
// most this, and looks again before a process growing that fast could reach its limit: every
// 4 ms near it (a process ends within some 16 MB past it), every 100 ms at most when all are far
// below it, so that a quiet program costs next to nothing.
constexpr std::uint64_t kFastestGrowthBytesPerSecond = 4'000'000'000;
constexpr auto kShortestLookInterval = std::chrono::milliseconds(4);
constexpr auto kLongestLookInterval = std::chrono::milliseconds(100);
// After a view starts a load, the table is read again at these delays and then doubled five
// times (50 ms ... 1.6 s), when a new web process is most likely to come; otherwise every few
// seconds.
constexpr auto kFirstLookForNew = std::chrono::milliseconds(50);
constexpr int kLooksForNew = 6;
constexpr auto kTableReadInterval = std::chrono::seconds(3);
// A process ended by the watch, and seen gone by the views within this time, was ended for its
// memory; every view that shared it hears so.
constexpr auto kEndedLately = std::chrono::seconds(5);
// The kernel's short name of the engine's web process, "WebKitWebProcess" cut to 15 characters.
constexpr const char* kWebProcessName = "WebKitWebProces";

std::string ReadSmallFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[1024];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

CWebProcessWatch::CWebProcessWatch(std::uint64_t limitBytes)
    : m_limitBytes(limitBytes)
    , m_thread([this] { Run(); })
{
}

CWebProcessWatch::~CWebProcessWatch()
{
    {
        std::lock_guard<std::mutex> lock(m_stopMutex);
        m_bStopping = true;
    }
    m_stopRequested.notify_one();
    m_thread.join();
    for (const auto& [pid, fd] : m_watched)
        close(fd);
}

bool CWebProcessWatch::EndedForMemoryLately() const
{
    const auto ended = m_lastEnded.load();
    return ended != 0 && Clock::now().time_since_epoch().count() - ended <
        std::chrono::duration_cast<Clock::duration>(kEndedLately).count();
}

void CWebProcessWatch::Run()
{
    auto nextRead = Clock::now();
    int looksLeft = 0;
    auto delay = kFirstLookForNew;
    std::unique_lock<std::mutex> lock(m_stopMutex);
    while (!m_bStopping) {
        lock.unlock();
        const auto now = Clock::now();
        if (m_lookForNew.exchange(false)) {
            looksLeft = kLooksForNew;
            delay = kFirstLookForNew;
            nextRead = now;
        }
        if (now >= nextRead) {
            ReadProcessTable();
            if (looksLeft > 0) {
                --looksLeft;
                nextRead = now + delay;
                delay *= 2;
            } else {
                nextRead = now + kTableReadInterval;
            }
        }
        const auto untilNextLook = LookAtMemory();
        lock.lock();
        m_stopRequested.wait_for(lock, std::min<Clock::duration>(untilNextLook, nextRead - Clock::now()),
            [this] { return m_bStopping; });
    }
}

// The program's web processes, each with its status file kept open: one read a look.
void CWebProcessWatch::ReadProcessTable()
{
    std::map<int, ProcessEntry> table;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid <= 0 || *end != '\0')
                continue;
            if (auto parsed = ParseProcessStat(ReadSmallFile("/proc/" + std::string(entry->d_name) + "/stat")))
                table.emplace(static_cast<int>(pid), *parsed);
        }
        closedir(proc);
    }
    for (int pid : DescendantsNamed(table, getpid(), kWebProcessName)) {
        if (m_watched.count(pid))
            continue;
        const int fd = open(("/proc/" + std::to_string(pid) + "/status").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            m_watched.emplace(pid, fd);
    }
}

// Looks at each web process's memory, and ends one past the limit; how long until the next
// look, by the smallest room left below the limit.
CWebProcessWatch::Clock::duration CWebProcessWatch::LookAtMemory()
{
    std::uint64_t leastRoom = UINT64_MAX;
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        char buffer[4096];
        // The open file stays the process's own: once it has ended, reads fail, whatever
        // process takes its number afterwards.
        const ssize_t n = pread(it->second, buffer, sizeof buffer, 0);
        const std::optional<std::uint64_t> bytes =
            n > 0 ? OwnMemoryBytes(std::string_view(buffer, static_cast<std::size_t>(n))) : std::nullopt;
        if (bytes && *bytes < m_limitBytes) {
            leastRoom = std::min(leastRoom, m_limitBytes - *bytes);
            ++it;
            continue;
        }
        if (bytes) {
            kill(it->first, SIGKILL);
            m_lastEnded.store(Clock::now().time_since_epoch().count());
        }
        close(it->second);
        it = m_watched.erase(it);
    }
    const auto reachable = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(leastRoom) / kFastestGrowthBytesPerSecond));
    return std::clamp<Clock::duration>(reachable, kShortestLookInterval, kLongestLookInterval);
}

}  // namespace wayfend
