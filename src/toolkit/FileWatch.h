// CFileWatch: notices when another program changes a file that the running program has read
// (wayfendctl, or the program on another machine of a lab writing the shared folder), so that
// the program can take the change in while it runs. On a local disk the system says so at once
// (a GIO file monitor); change notification does not cross a network file system (NFS,
// SMB/CIFS, sshfs), where the file is looked at every few seconds instead.
//
// The owner is told from the main loop, once a change has settled for a moment (a save in place
// writes in several steps), and never while a modal run of the program is open (a dialog, a
// message box): an administrator in the middle of an edit keeps what the edit works on, and the
// owner hears of the change when the run has ended.
#pragma once

#include "toolkit/GObjectPtr.h"

#include <gio/gio.h>

#include <functional>
#include <string>

namespace wayfend {

class CFileWatch {
public:
    // How changes are noticed.
    enum class Notice {
        Monitor,  // the system tells of them
        Poll,     // the file's size, times and identity are looked at every poll interval
    };
    struct Timing {
        unsigned settleMs = 250;      // a change is told once no other has come for this long
        unsigned pollMs = 2000;       // Notice::Poll
        unsigned modalRetryMs = 500;  // while a modal run is open, asked again after this long
    };

    // Polling for a file on a network file system, the system's notification elsewhere.
    static Notice NoticeFor(const std::string& path);

    // Watches the file at `path` (a symbolic link is followed to the file it names), also while
    // it is missing. `onChange` runs from the main loop.
    CFileWatch(std::string path, Notice notice, std::function<void()> onChange, Timing timing);
    CFileWatch(std::string path, Notice notice, std::function<void()> onChange)
        : CFileWatch(std::move(path), notice, std::move(onChange), Timing{})
    {
    }
    ~CFileWatch();
    CFileWatch(const CFileWatch&) = delete;
    CFileWatch& operator=(const CFileWatch&) = delete;

    const std::string& Path() const { return m_strPath; }

private:
    // What polling compares: the file's identity, size and times; all 0 while it is missing.
    struct Stamp {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0, changed = 0;  // nanoseconds
        bool operator==(const Stamp&) const = default;
    };
    Stamp StampNow() const;
    void NoteChange();
    void ScheduleTell(unsigned milliseconds);
    static gboolean OnTell(gpointer watch);
    static gboolean OnPoll(gpointer watch);

    std::string m_strPath;
    std::function<void()> m_onChange;
    Timing m_timing;
    GObjectPtr<GFileMonitor> m_pMonitor;
    unsigned m_nPollSource = 0;
    unsigned m_nTellSource = 0;
    Stamp m_lastStamp;
};

}  // namespace wayfend
