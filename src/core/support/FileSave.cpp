#include "core/support/FileSave.h"

#include "core/support/FileUtils.h"
#include "core/support/Translation.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <csignal>
#include <ctime>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>
#include <vector>

namespace wayfend {

namespace {

// A file descriptor closed when it goes out of scope; closing keeps errno as it was.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset()
    {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
        m_fd = -1;
    }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// What a path that is not a regular file is, for the reason a read gives.
const char* DescribeNotRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return _("a folder, not a file");
    if (S_ISFIFO(mode))
        return _("a named pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return _("a device, not a file");
    if (S_ISSOCK(mode))
        return _("a socket, not a file");
    return _("not a regular file");
}

int NotRegularErrno(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

// Opens a regular file. The type is looked at before the file is opened (opening a device can
// act on it) and again on the open file, which is opened without blocking, so a named pipe
// swapped in between is refused too. On failure fills `read` with the reason.
UniqueFd OpenRegularFile(const std::string& path, int flags, FileRead* read)
{
    auto fail = [read](int errnum, std::string reason) {
        if (read) {
            read->errnum = errnum;
            read->error = std::move(reason);
        }
        errno = errnum;
        return UniqueFd();
    };
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return fail(errno, g_strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail(NotRegularErrno(info.st_mode), DescribeNotRegular(info.st_mode));
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    if (!fd)
        return fail(errno, g_strerror(errno));
    if (::fstat(fd.get(), &info) != 0)
        return fail(errno, g_strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail(NotRegularErrno(info.st_mode), DescribeNotRegular(info.st_mode));
    return fd;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The whole content of an open file from its start, read from this one open file only, so its
// size and its bytes cannot come from two different files. False with errno on failure.
bool ReadOpenFile(int fd, std::string& bytes)
{
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        try {
            bytes.append(chunk, static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            return false;
        }
    }
}

std::string Sha256Of(std::string_view bytes)
{
    g_autofree gchar* digest
        = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    return digest;
}

FileStamp StampOf(const struct stat& info, std::string_view bytes)
{
    FileStamp stamp;
    stamp.present = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = bytes.size();
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.digest = Sha256Of(bytes);
    return stamp;
}

// --- Locks ---

enum class LockKind { Shared, Exclusive };

// How long a read or a change waits for another one to let go of the file. Changes hold the
// lock for one read and one write only, so a longer wait means a writer that hangs.
constexpr gint64 kLockWaitUs = gint64{20} * G_USEC_PER_SEC;

extern "C" void OnLockWaitOver(int) {}

// Ends a blocking wait for a lock of the calling thread after a while: a timer of the thread
// sends it a signal whose handler does nothing, and the wait returns with EINTR. The kernel
// wakes waiting lockers as soon as the holder lets go, so a change waits its turn instead of
// losing out to a writer that locks again at once, as polling would.
class CLockWaitTimer {
public:
    explicit CLockWaitTimer(gint64 waitUs)
    {
        static const int s_signal = [] {
            const int number = SIGRTMAX - 2;
            struct sigaction action = {};
            action.sa_handler = OnLockWaitOver;
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0;  // no restart: the lock call must return
            ::sigaction(number, &action, nullptr);
            return number;
        }();
        struct sigevent event = {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = s_signal;
        event._sigev_un._tid = static_cast<pid_t>(::gettid());  // sigev_notify_thread_id
        if (::timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0)
            return;
        m_created = true;
        // Signalled once at the end of the wait, then every 50 ms in case one signal came
        // between the check of the clock and the call that waits.
        struct itimerspec when = {};
        when.it_value.tv_sec = waitUs / G_USEC_PER_SEC;
        when.it_value.tv_nsec = (waitUs % G_USEC_PER_SEC) * 1000;
        when.it_interval.tv_nsec = 50L * 1000 * 1000;
        ::timer_settime(m_timer, 0, &when, nullptr);
    }
    ~CLockWaitTimer()
    {
        if (m_created)
            ::timer_delete(m_timer);
    }
    CLockWaitTimer(const CLockWaitTimer&) = delete;
    CLockWaitTimer& operator=(const CLockWaitTimer&) = delete;

private:
    timer_t m_timer = {};
    bool m_created = false;
};

bool TryLock(int fd, LockKind kind, bool useFlock, bool wait)
{
    if (useFlock)
        return ::flock(fd, (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB)) == 0;
    struct flock lock = {};
    lock.l_type = kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0;
}

// Takes the whole file's lock as a lock of the open file description (F_OFD_SETLK): it belongs
// to this open of the file, not to the process, so two opens in one process exclude each other
// as two programs do, and closing another descriptor of the file does not drop it. The NFS
// client passes these locks on to the server (NLM or NFSv4 locks) and the SMB client as byte
// range locks (unless mounted with nobrl), so the program and wayfendctl on different computers
// exclude each other too; flock, which NFS only emulates and SMB servers may keep local, would
// not. A kernel without such locks gets flock. Waits at most kLockWaitUs, then fails with
// EWOULDBLOCK. A file system that keeps no locks at all (ENOLCK: an NFS mount whose lock
// service does not answer) lets the read or change go on unlocked: the stamp compared just
// before a save is then the only guard.
bool LockOpenFile(int fd, LockKind kind)
{
    bool useFlock = false;
    const gint64 deadline = g_get_monotonic_time() + kLockWaitUs;
    std::optional<CLockWaitTimer> timer;
    for (;;) {
        const bool wait = timer.has_value();
        if (TryLock(fd, kind, useFlock, wait))
            return true;
        const int error = errno;
        if (error == EINVAL && !useFlock) {
            useFlock = true;
            continue;
        }
        if (error == EAGAIN || error == EACCES || error == EWOULDBLOCK || error == EINTR) {
            if (g_get_monotonic_time() >= deadline) {
                errno = EWOULDBLOCK;
                return false;
            }
            if (!timer)
                timer.emplace(deadline - g_get_monotonic_time());
            continue;
        }
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS)
            return true;
        errno = error;
        return false;
    }
}

// Whether the path still names the open file: a save that replaced the file while this one
// waited for the lock leaves a new file at the path, which is the one to open.
bool PathNamesOpenFile(const std::string& target, int fd)
{
    struct stat named;
    struct stat open;
    return ::stat(target.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev
        && named.st_ino == open.st_ino;
}

// A change opens and locks the file again this often when saves keep replacing it.
constexpr int kMostReopens = 1000;

// --- Temporary files of saves ---

// The temporary files of a save are hidden beside the file they replace.
std::string SaveFilePrefix(std::string_view fileName)
{
    return "." + std::string(fileName) + ".saving-";
}
constexpr std::string_view kSaveFileSuffix = "XXXXXX";

// Writes the file where it lies. Room for the new content is reserved first, so a full disk
// leaves the old content alone; the file is then overwritten from its start, cut to the new
// length and flushed.
bool WriteInPlace(int fd, std::string_view bytes)
{
    if (!bytes.empty()) {
        const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (reserved == ENOSPC || reserved == EFBIG || reserved == EDQUOT) {
            errno = reserved;
            return false;
        }
    }
    return WriteAllAt(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Gives the new file what was set on the old one: owner and group where the process may set
// them (a member of the file's group keeps at least the group), then the mode, which a change of
// owner would have cut, then the access control list.
void CarryOverAttributes(int from, int to, const struct stat& old)
{
    mode_t mode = old.st_mode & 07777;
    if (::fchown(to, old.st_uid, old.st_gid) != 0) {
        // The file now belongs to this user: no set-user-id bit of another user's file, and no
        // set-group-id bit for a group it could not keep.
        mode &= ~S_ISUID;
        if (::fchown(to, static_cast<uid_t>(-1), old.st_gid) != 0)
            mode &= ~S_ISGID;
    }
    (void)!::fchmod(to, mode);
    constexpr const char* kAccessAcl = "system.posix_acl_access";
    const ssize_t size = ::fgetxattr(from, kAccessAcl, nullptr, 0);
    if (size > 0) {
        std::vector<char> acl(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(from, kAccessAcl, acl.data(), acl.size());
        if (got > 0)
            (void)!::fsetxattr(to, kAccessAcl, acl.data(), static_cast<std::size_t>(got), 0);
    }
}

enum class TemporaryWrite { Done, FolderRefused, Failed };

// The atomic replace: a temporary file in the target's folder, locked while it is written (so a
// cleaner passes it over), flushed and renamed over the target.
TemporaryWrite WriteThroughTemporary(const std::string& target, std::string_view bytes, int oldFd,
    const struct stat* old)
{
    std::string folder = GetFolderOfPath(target, /*dropLast=*/false);
    std::string name = target.substr(folder.size());
    std::string temporary = folder + SaveFilePrefix(name) + std::string(kSaveFileSuffix);
    // A file that replaces another is its user's alone until it is written, so nobody opens it
    // while the old file's mode would still have kept them out; a new file is made as an open
    // would make it.
    UniqueFd fd(g_mkstemp_full(temporary.data(), O_RDWR | O_CLOEXEC, old ? 0600 : 0666));
    if (!fd)
        return errno == EACCES || errno == EPERM ? TemporaryWrite::FolderRefused : TemporaryWrite::Failed;
    (void)!::flock(fd.get(), LOCK_EX | LOCK_NB);
    const bool written = WriteAllAt(fd.get(), bytes, 0);
    if (written && old)
        CarryOverAttributes(oldFd, fd.get(), *old);
    if (!written || ::fsync(fd.get()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return TemporaryWrite::Failed;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // A sticky folder lets the user make files but not replace another user's file.
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return saved == EACCES || saved == EPERM ? TemporaryWrite::FolderRefused : TemporaryWrite::Failed;
    }
    return TemporaryWrite::Done;
}

// --- Recovery copies of writes in place ---

// A recovery copy begins with one line that names the file it belongs to and the content it
// holds: "wayfend recovery copy DEVICE INODE SIZE SHA256 PATH-SHA256", then the old bytes. A
// copy whose bytes do not match its line was cut while it was written, before the file itself
// was touched, and is worth nothing.
constexpr std::string_view kRecoveryHeading = "wayfend recovery copy ";

std::string IdentityName(dev_t device, ino_t inode)
{
    return std::to_string(device) + "-" + std::to_string(inode);
}

std::string RecoveryLine(const std::string& target, const struct stat& file, std::string_view bytes)
{
    return std::string(kRecoveryHeading) + std::to_string(file.st_dev) + " " + std::to_string(file.st_ino) + " "
        + std::to_string(bytes.size()) + " " + Sha256Of(bytes) + " " + Sha256Of(target) + "\n";
}

// A folder of the user's own for recovery copies: made when missing, and taken only when it is
// a real folder of this user that nobody else may write.
bool EnsurePrivateFolder(const std::string& folder)
{
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
        return false;
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 022) != 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

struct CopyPlace {
    std::string path;
    bool privateFolder;  // the folder is made for the copy, the user's own
};

std::vector<CopyPlace> RecoveryCopyPlaces(const std::string& target, dev_t device, ino_t inode)
{
    return {
        {RecoveryCopyBeside(target), false},
        {RecoveryCopyOfUser(device, inode), true},
        {RecoveryCopyInVarTmp(device, inode), true},
    };
}

// A recovery copy being written or in use; its flock tells readers that the write in place it
// guards is still going on.
struct RecoveryCopy {
    UniqueFd fd;
    std::string path;
};

// Takes the recovery copy of the old content before a write in place, in the first place that
// takes it, and flushes it. Nothing, with errno, when no place does.
std::optional<RecoveryCopy> WriteRecoveryCopy(const std::string& target, const struct stat& file,
    std::string_view oldBytes)
{
    const std::string line = RecoveryLine(target, file, oldBytes);
    int lastError = EACCES;
    for (const CopyPlace& place : RecoveryCopyPlaces(target, file.st_dev, file.st_ino)) {
        if (place.privateFolder && !EnsurePrivateFolder(GetFolderOfPath(place.path, /*dropLast=*/true))) {
            lastError = errno;
            continue;
        }
        // The copy is as readable as the file it keeps, and nobody else's to write.
        const mode_t mode = place.privateFolder ? 0600 : ((file.st_mode & 0644) | 0600);
        UniqueFd fd(
            ::open(place.path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
        struct stat info;
        if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
            || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            lastError = fd ? EACCES : errno;
            continue;
        }
        if (::ftruncate(fd.get(), 0) == 0 && WriteAllAt(fd.get(), line, 0)
            && WriteAllAt(fd.get(), oldBytes, static_cast<off_t>(line.size())) && ::fsync(fd.get()) == 0)
            return RecoveryCopy{std::move(fd), place.path};
        lastError = errno;
        ::unlink(place.path.c_str());
    }
    errno = lastError;
    return std::nullopt;
}

// The old content kept by the recovery copy of an interrupted write in place of the file, when
// there is one. A copy that is not whole, or belongs to another file or an earlier one at the
// path, is removed on the way; a copy whose write is still going on (its flock is held) stays.
struct FoundCopy {
    std::string path;
    std::string bytes;
};
std::optional<FoundCopy> FindRecoveryCopy(const std::string& target, const struct stat& file)
{
    for (const CopyPlace& place : RecoveryCopyPlaces(target, file.st_dev, file.st_ino)) {
        UniqueFd fd(::open(place.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info;
        if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        std::string content;
        if (!ReadOpenFile(fd.get(), content))
            continue;
        const std::size_t lineEnd = content.find('\n');
        if (lineEnd != std::string::npos) {
            std::string_view bytes = std::string_view(content).substr(lineEnd + 1);
            if (content.compare(0, lineEnd + 1, RecoveryLine(target, file, bytes)) == 0)
                return FoundCopy{place.path, std::string(bytes)};
        }
        ::unlink(place.path.c_str());
    }
    return std::nullopt;
}

// Writes in place after a recovery copy of the old content: killed at any moment, the file holds
// the new content, or the copy is there for the next read to put the old content back.
bool WriteInPlaceWithCopy(int fd, const std::string& target, std::string_view oldBytes, std::string_view bytes)
{
    struct stat file;
    if (::fstat(fd, &file) != 0)
        return false;
    std::optional<RecoveryCopy> copy = WriteRecoveryCopy(target, file, oldBytes);
    if (!copy)
        return false;
    if (!WriteInPlace(fd, bytes)) {
        const int saved = errno;
        // The old content goes back at once; where even that fails the copy stays for the next
        // read.
        if (WriteInPlace(fd, oldBytes))
            ::unlink(copy->path.c_str());
        errno = saved;
        return false;
    }
    ::unlink(copy->path.c_str());
    return true;
}

}  // namespace

// --- Reads ---

FileRead ReadRegularFile(const std::string& path)
{
    FileRead result;
    UniqueFd fd = OpenRegularFile(path, O_RDONLY, &result);
    if (!fd)
        return result;
    if (!LockOpenFile(fd.get(), LockKind::Shared)) {
        result.errnum = errno;
        result.error = DescribeFileError(errno);
        return result;
    }
    // What an interrupted save left beside the file goes now: every save of this file holds
    // its lock while its temporary file lives. A save that renamed a new file over this one
    // while the lock was awaited left this one whole: it is read as it is, the list as it was a
    // moment ago, and the new file's saves are none of this read's business.
    const std::string target = FollowSymbolicLinks(path);
    if (PathNamesOpenFile(target, fd.get()))
        RemoveStaleSaveFiles(target);
    struct stat info;
    std::string bytes;
    if (::fstat(fd.get(), &info) != 0 || !ReadOpenFile(fd.get(), bytes)) {
        result.errnum = errno;
        result.error = g_strerror(errno);
        return result;
    }
    if (std::optional<FoundCopy> copy = FindRecoveryCopy(target, info)) {
        // An interrupted write in place: the change puts the old content back where this user
        // may write the file; elsewhere the copy's content is what the file holds.
        fd.reset();
        CFileChange repair(path);
        if (repair.Ready() && repair.Current().bytes)
            return repair.Current();
        result.bytes = std::move(copy->bytes);
        result.stamp = StampOf(info, *result.bytes);
        return result;
    }
    result.stamp = StampOf(info, bytes);
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::uint64_t size)
{
    FileRead read = ReadRegularFile(path);
    if (!read.bytes || read.bytes->size() != size)
        return std::nullopt;
    return std::move(read.bytes);
}

std::uint64_t GetFileLength(const std::string& path)
{
    UniqueFd fd = OpenRegularFile(path, O_RDONLY, nullptr);
    struct stat info;
    if (!fd || ::fstat(fd.get(), &info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

// --- Changes ---

CFileChange::CFileChange(const std::string& path)
    : m_path(path)
    , m_target(FollowSymbolicLinks(path))
{
    OpenLockAndRead();
    // A temporary file of another save of this file cannot be alive now that the lock is held
    // (each save holds it while its temporary file lives): what is left is stale.
    if (m_fd >= 0)
        RemoveStaleSaveFiles(m_target);
}

void CFileChange::OpenLockAndRead()
{
    const std::string& path = m_path;
    auto fail = [this](int errnum, std::string reason) {
        m_errnum = errnum;
        m_current.errnum = errnum;
        m_current.error = std::move(reason);
    };
    for (int attempt = 0; attempt < kMostReopens; ++attempt) {
        m_current = FileRead();
        // The change may touch the file only where opening it for writing is allowed. The open
        // goes through the path as given, so the system's own rules for following links (no
        // link of another user in a sticky shared folder) hold as they would for any open; it
        // neither truncates nor blocks, and the same descriptor serves a write in place. A link
        // to a file not there yet makes the file through the same open. Only a regular file is
        // opened at all.
        struct stat linkInfo;
        const bool isLink = ::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
        struct stat info;
        if (::stat(path.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return fail(errno, g_strerror(errno));
            if (!isLink)
                return;  // no file yet: the change makes it
        } else if (!S_ISREG(info.st_mode)) {
            return fail(NotRegularErrno(info.st_mode), DescribeNotRegular(info.st_mode));
        }
        UniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (isLink ? O_CREAT : 0), 0666));
        if (!fd) {
            if (errno == ENOENT && !isLink)
                continue;  // removed since: looked at again
            return fail(errno, g_strerror(errno));
        }
        if (::fstat(fd.get(), &info) != 0)
            return fail(errno, g_strerror(errno));
        if (!S_ISREG(info.st_mode))
            return fail(NotRegularErrno(info.st_mode), DescribeNotRegular(info.st_mode));
        if (!LockOpenFile(fd.get(), LockKind::Exclusive))
            return fail(errno, DescribeFileError(errno));
        if (!PathNamesOpenFile(m_target, fd.get()))
            continue;
        std::string bytes;
        if (::fstat(fd.get(), &info) != 0 || !ReadOpenFile(fd.get(), bytes))
            return fail(errno, g_strerror(errno));
        // An interrupted write in place is undone before anything else: the old content goes
        // back, and only then is the copy given up.
        if (std::optional<FoundCopy> copy = FindRecoveryCopy(m_target, info)) {
            if (!WriteInPlace(fd.get(), copy->bytes) || ::fstat(fd.get(), &info) != 0)
                return fail(errno, g_strerror(errno));
            ::unlink(copy->path.c_str());
            bytes = std::move(copy->bytes);
        }
        m_current.stamp = StampOf(info, bytes);
        m_current.bytes = std::move(bytes);
        m_fd = fd.release();
        return;
    }
    fail(EWOULDBLOCK, DescribeFileError(EWOULDBLOCK));
}

CFileChange::~CFileChange()
{
    if (m_fd >= 0) {
        const int saved = errno;
        ::close(m_fd);
        errno = saved;
    }
}

bool CFileChange::Replace(std::string_view bytes)
{
    if (!Ready()) {
        errno = m_errnum;
        return false;
    }
    if (m_fd < 0)
        return WriteThroughTemporary(m_target, bytes, -1, nullptr) == TemporaryWrite::Done;
    struct stat old;
    if (::fstat(m_fd, &old) != 0)
        return false;
    const std::string_view oldBytes = m_current.bytes ? std::string_view(*m_current.bytes) : std::string_view();
    // A file that other names share stays the one file they all name.
    if (old.st_nlink > 1)
        return WriteInPlaceWithCopy(m_fd, m_target, oldBytes, bytes);
    switch (WriteThroughTemporary(m_target, bytes, m_fd, &old)) {
    case TemporaryWrite::Done:
        return true;
    case TemporaryWrite::FolderRefused:
        return WriteInPlaceWithCopy(m_fd, m_target, oldBytes, bytes);
    case TemporaryWrite::Failed:
        break;
    }
    return false;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    CFileChange change(path);
    return change.Replace(bytes);
}

// --- Places, names and reasons ---

std::string RecoveryCopyBeside(const std::string& target)
{
    const std::string folder = GetFolderOfPath(target, /*dropLast=*/false);
    return folder + "." + target.substr(folder.size()) + ".recovery";
}

std::string RecoveryCopyOfUser(dev_t device, ino_t inode)
{
    return std::string(g_get_user_state_dir()) + "/wayfend/recovery/" + IdentityName(device, inode);
}

std::string RecoveryCopyInVarTmp(dev_t device, ino_t inode)
{
    return "/var/tmp/wayfend-recovery-" + std::to_string(::geteuid()) + "/" + IdentityName(device, inode);
}

const char* DescribeSpecialFile(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return nullptr;
    return DescribeNotRegular(info.st_mode);
}

SaveProblem SaveProblemOf(int errnum)
{
    SaveProblem problem{SaveFailure::Other, DescribeFileError(errnum)};
    switch (errnum) {
    case EACCES:
    case EPERM:
        problem.failure = SaveFailure::Permission;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        problem.failure = SaveFailure::NoSpace;
        break;
    case EROFS:
        problem.failure = SaveFailure::ReadOnly;
        break;
    case EWOULDBLOCK:
        problem.failure = SaveFailure::Locked;
        break;
    default:
        break;
    }
    return problem;
}

std::string SaveCauseClause(const SaveProblem& problem)
{
    switch (problem.failure) {
    case SaveFailure::NoSpace:
        return _("there is no space left on the disk that holds it");
    case SaveFailure::ReadOnly:
        return _("it lies on a read-only file system");
    case SaveFailure::Locked:
        return _("another program kept it locked");
    case SaveFailure::FileChanged:
        return FormatText(_("another program changed it (%1)"), {problem.detail});
    case SaveFailure::None:
    case SaveFailure::Permission:
    case SaveFailure::Other:
        break;
    }
    return "(" + problem.detail + ")";
}

std::string DescribeFileError(int errnum)
{
    if (errnum == EWOULDBLOCK)
        return _("another program keeps the file locked");
    return g_strerror(errnum);
}

std::string FollowSymbolicLinks(const std::string& path)
{
    // The same bound as the system's own resolution (ELOOP); a longer chain is left for the
    // open that follows to refuse.
    constexpr int kMostLinks = 40;
    std::string current = path;
    for (int i = 0; i < kMostLinks; ++i) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        g_autofree gchar* target = g_file_read_link(current.c_str(), nullptr);
        if (!target)
            return current;
        std::string next(target);
        current = g_path_is_absolute(next.c_str()) ? next : GetFolderOfPath(current, /*dropLast=*/false).append(next);
    }
    return current;
}

void RemoveStaleSaveFiles(const std::string& path)
{
    const std::string target = FollowSymbolicLinks(path);
    const std::string folder = GetFolderOfPath(target, /*dropLast=*/false);
    const std::string prefix = SaveFilePrefix(std::string_view(target).substr(folder.size()));
    UniqueFd folderFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd)
        return;
    DIR* listing = ::fdopendir(::dup(folderFd.get()));
    if (!listing)
        return;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name(entry->d_name);
        if (name.size() == prefix.size() + kSaveFileSuffix.size() && name.starts_with(prefix))
            candidates.emplace_back(name);
    }
    ::closedir(listing);
    for (const std::string& name : candidates) {
        // Only a regular file whose lock can be had: a save in progress holds its file's lock.
        UniqueFd fd(::openat(folderFd.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info;
        if (fd && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd.get(), name.c_str(), 0);
    }
}

}  // namespace wayfend
