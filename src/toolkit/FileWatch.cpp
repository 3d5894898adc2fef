#include "toolkit/FileWatch.h"

#include "core/support/FileUtils.h"
#include "core/support/FolderShare.h"

#include <sys/stat.h>

#include <iostream>

namespace wayfend {

CFileWatch::Notice CFileWatch::NoticeFor(const std::string& path)
{
    return IsNetworkLocation(path) ? Notice::Poll : Notice::Monitor;
}

CFileWatch::CFileWatch(std::string path, Notice notice, std::function<void()> onChange, Timing timing)
    : m_strPath(std::move(path))
    , m_onChange(std::move(onChange))
    , m_timing(timing)
{
    if (notice == Notice::Monitor) {
        // The file a link names is the one that is written; the monitor watches its folder, so a
        // file replaced by a rename, removed or made again is seen as well.
        g_autoptr(GFile) file = g_file_new_for_path(FollowSymbolicLinks(m_strPath).c_str());
        g_autoptr(GError) error = nullptr;
        m_pMonitor = GObjectPtr<GFileMonitor>::Adopt(
            g_file_monitor_file(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, &error));
        if (m_pMonitor) {
            g_file_monitor_set_rate_limit(m_pMonitor, static_cast<gint>(m_timing.settleMs));
            g_signal_connect(m_pMonitor.get(), "changed",
                G_CALLBACK(+[](GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer watch) {
                    static_cast<CFileWatch*>(watch)->NoteChange();
                }),
                this);
        } else {
            std::cerr << "wayfend: " << m_strPath << " cannot be watched (" << (error ? error->message : "no reason")
                      << "); it is looked at every few seconds instead." << std::endl;
            notice = Notice::Poll;
        }
    }
    if (notice == Notice::Poll) {
        m_lastStamp = StampNow();
        m_nPollSource = g_timeout_add(m_timing.pollMs, &CFileWatch::OnPoll, this);
    }
}

CFileWatch::~CFileWatch()
{
    if (m_pMonitor) {
        g_signal_handlers_disconnect_by_data(m_pMonitor.get(), this);
        g_file_monitor_cancel(m_pMonitor);
    }
    if (m_nPollSource)
        g_source_remove(m_nPollSource);
    if (m_nTellSource)
        g_source_remove(m_nTellSource);
}

CFileWatch::Stamp CFileWatch::StampNow() const
{
    struct stat info {};
    if (::stat(m_strPath.c_str(), &info) != 0)
        return {};
    return {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino),
        static_cast<unsigned long long>(info.st_size),
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
        static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec};
}

void CFileWatch::NoteChange()
{
    // Told once the changes have settled: each new one starts the wait again.
    ScheduleTell(m_timing.settleMs);
}

void CFileWatch::ScheduleTell(unsigned milliseconds)
{
    if (m_nTellSource)
        g_source_remove(m_nTellSource);
    m_nTellSource = g_timeout_add(milliseconds, &CFileWatch::OnTell, this);
}

gboolean CFileWatch::OnTell(gpointer data)
{
    auto* watch = static_cast<CFileWatch*>(data);
    watch->m_nTellSource = 0;
    // Dispatched from a loop inside another dispatch: a modal run (a dialog, a message box) is
    // open. The owner hears of the change once it has ended.
    if (g_main_depth() > 1) {
        watch->m_nTellSource = g_timeout_add(watch->m_timing.modalRetryMs, &CFileWatch::OnTell, watch);
        return G_SOURCE_REMOVE;
    }
    if (watch->m_onChange)
        watch->m_onChange();
    return G_SOURCE_REMOVE;
}

gboolean CFileWatch::OnPoll(gpointer data)
{
    auto* watch = static_cast<CFileWatch*>(data);
    const Stamp now = watch->StampNow();
    if (now != watch->m_lastStamp) {
        watch->m_lastStamp = now;
        watch->NoteChange();
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace wayfend
