#include "core/support/FileUtils.h"

#include "core/settings/SettingsAccess.h"
#include "core/support/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <pwd.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace wayfend {

namespace {

std::string g_programFolder;
std::string g_resourceFolder;

void EnsureProgramFolder()
{
    if (!g_programFolder.empty())
        return;
    g_autofree gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
    if (!exe)
        return;
    std::string path(exe);
    std::size_t slash = path.rfind(kPathSeparator);
    if (slash != std::string::npos)
        g_programFolder = path.substr(0, slash + 1);
}

// A file descriptor closed when it goes out of scope; closing keeps errno as it was.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~UniqueFd()
    {
        if (m_fd >= 0) {
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
    }
    UniqueFd(UniqueFd&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&&) = delete;
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// What a path that is not a regular file is, for the reason a read gives.
const char* DescribeNotRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder, not a file";
    if (S_ISFIFO(mode))
        return "a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a file";
    if (S_ISSOCK(mode))
        return "a socket, not a file";
    return "not a regular file";
}

// Opens a regular file for reading. The type is looked at before the file is opened (opening a
// device can act on it) and again on the open file, which is opened without blocking, so a
// named pipe swapped in between is refused too. Fills `error` with the reason on failure.
UniqueFd OpenRegularFile(const std::string& path, std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return UniqueFd();
    };
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return fail(g_strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail(DescribeNotRegular(info.st_mode));
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        return fail(g_strerror(errno));
    if (::fstat(fd.get(), &info) != 0)
        return fail(g_strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail(DescribeNotRegular(info.st_mode));
    return fd;
}

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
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

// The temporary files of a save are hidden beside the file they replace.
std::string SaveFilePrefix(std::string_view fileName)
{
    return "." + std::string(fileName) + ".saving-";
}
constexpr std::string_view kSaveFileSuffix = "XXXXXX";

// Writes the file where it lies, for when no file can take its place: the folder refuses a new
// name, or other names share the file. Room for the new content is reserved first, so a full
// disk leaves the old content alone; the file is then overwritten from its start, cut to the new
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
    return WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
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
    const bool written = WriteAll(fd.get(), bytes);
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

}  // namespace

std::string GetProgramPath(std::string_view name)
{
    EnsureProgramFolder();
    return g_programFolder + std::string(name);
}

void SetProgramFolder(std::string_view folder)
{
    g_programFolder.assign(folder);
    AppendBackslash(g_programFolder);
}

void SetResourceFolder(std::string_view path)
{
    if (path.size() < kMaxPathLength)
        g_resourceFolder.assign(path);
}

std::string GetResourcePath(std::string_view name)
{
    if (g_resourceFolder.empty()) {
        g_resourceFolder = GetSettingString("Setup", "ResourcePath", "");
        if (g_resourceFolder.empty())
            g_resourceFolder = GetProgramPath("tools");
    }
    std::string path = g_resourceFolder;
    if (!name.empty()) {
        path += kPathSeparator;
        path += name;
    }
    return path;
}

void ResetProgramFolders()
{
    g_programFolder.clear();
    g_resourceFolder.clear();
}

bool FileExists(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint64_t GetFileLength(const std::string& path)
{
    UniqueFd fd = OpenRegularFile(path, nullptr);
    struct stat info;
    if (!fd || ::fstat(fd.get(), &info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

std::string GetFolderOfPath(std::string_view path, bool dropLast)
{
    std::size_t slash = path.rfind(kPathSeparator);
    std::string folder = slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
    if (dropLast && !folder.empty())
        folder.pop_back();
    return folder;
}

void AppendBackslash(std::string& folder)
{
    if (!folder.empty() && folder.size() < kMaxPathLength && folder.back() != kPathSeparator)
        folder += kPathSeparator;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::uint64_t size)
{
    UniqueFd fd = OpenRegularFile(path, nullptr);
    if (!fd)
        return std::nullopt;
    std::string bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

FileRead ReadRegularFile(const std::string& path)
{
    FileRead result;
    UniqueFd fd = OpenRegularFile(path, &result.error);
    if (!fd)
        return result;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = g_strerror(errno);
            return result;
        }
        if (n == 0)
            break;
        try {
            bytes.append(chunk, static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            result.error = g_strerror(ENOMEM);
            return result;
        }
    }
    result.bytes = std::move(bytes);
    return result;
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
        current = g_path_is_absolute(next.c_str()) ? next : GetFolderOfPath(current, /*dropLast=*/false) + next;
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

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    const std::string target = FollowSymbolicLinks(path);
    RemoveStaleSaveFiles(target);
    // The save may change the file only where opening it for writing is allowed. The open goes
    // through the path as given, so the system's own rules for following links (no link of
    // another user in a sticky shared folder) hold as they would for any open; it neither
    // truncates nor blocks, and the same descriptor serves a write in place. A link to a file
    // not there yet makes the file through the same open.
    struct stat linkInfo;
    const bool isLink = ::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
    const int createThroughLink = isLink ? O_CREAT : 0;
    UniqueFd existing(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | createThroughLink, 0666));
    if (!existing) {
        if (errno != ENOENT || isLink)
            return false;
        return WriteThroughTemporary(target, bytes, -1, nullptr) == TemporaryWrite::Done;
    }
    struct stat old;
    if (::fstat(existing.get(), &old) != 0)
        return false;
    if (!S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // The name the links led to must still be the file that was opened.
    struct stat named;
    if (::stat(target.c_str(), &named) != 0 || named.st_dev != old.st_dev || named.st_ino != old.st_ino) {
        errno = EAGAIN;
        return false;
    }
    // A file that other names share stays the one file they all name.
    if (old.st_nlink > 1)
        return WriteInPlace(existing.get(), bytes);
    switch (WriteThroughTemporary(target, bytes, existing.get(), &old)) {
    case TemporaryWrite::Done:
        return true;
    case TemporaryWrite::FolderRefused:
        return WriteInPlace(existing.get(), bytes);
    case TemporaryWrite::Failed:
        break;
    }
    return false;
}

bool MayWriteFile(const std::string& path)
{
    // O_NONBLOCK: a named pipe in the file's place never holds the check up.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != ENOENT)
        return false;
    const std::string folder = GetFolderOfPath(FollowSymbolicLinks(path), /*dropLast=*/true);
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> FileOwnerName(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(info.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return std::string(found->pw_name);
    return std::to_string(info.st_uid);
}

const char* DescribeSpecialFile(const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return nullptr;
    return DescribeNotRegular(info.st_mode);
}

bool CheckRequiredFiles(std::string& message)
{
    message = "The following required files are missing:\n\n";
    bool complete = true;
    for (int k = 1; k < 999; ++k) {
        g_autofree gchar* key = g_strdup_printf("File%02d", k);
        std::string entry = GetSettingString("RequiredFiles", key, "");
        if (entry.empty())
            break;
        if (!FileExists(GetResourcePath(entry))) {
            message += entry;
            message += "\n";
            complete = false;
        }
    }
    return complete;
}

bool RunProgram(const std::string& commandLine, WaitForExit wait)
{
    if (commandLine.size() >= kMaxCommandLine)
        return false;
    g_auto(GStrv) argv = nullptr;
    if (!g_shell_parse_argv(commandLine.c_str(), nullptr, &argv, nullptr))
        return false;
    const std::vector<std::string> command(argv, argv + g_strv_length(argv));
    if (wait == WaitForExit::Yes)
        return RunProcess(command).started;
    return StartProcess(command);
}

}  // namespace wayfend
