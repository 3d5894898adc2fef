// Reading and saving the program's two files (the settings file and the sites list) so that two
// writers never lose each other's edits and no save leaves a torn file:
// - every read takes the file's shared lock and every change its exclusive lock, from the read
//   to the rename or the write in place (open file description locks, which NFS and SMB clients
//   pass on to the server; see LockOpenFile);
// - the size and the bytes of a read come from one open file, with a stamp (device, inode,
//   size, modification time and a digest of the bytes) by which a later change tells whether
//   the file changed since;
// - a save replaces the file through a temporary file renamed over it, or, where no file can
//   take its place, writes it in place after a recovery copy of the old content, which the next
//   read puts back when the write in place did not finish.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// What a read saw of a file; equal stamps mean the file was not changed in between.
struct FileStamp {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::string digest;  // SHA-256 of the bytes, hexadecimal

    bool operator==(const FileStamp&) const = default;
};

// A whole file's bytes with its stamp, or why it could not be read ("Permission denied", "a
// named pipe, not a file") and the errno behind it.
struct FileRead {
    std::optional<std::string> bytes;
    std::string error;
    int errnum = 0;
    FileStamp stamp;
};

// Files are read only when they are regular files: a named pipe, device, socket or folder at
// the path counts as an unreadable file, and is never opened in a way that could block. The
// read waits for a change in progress (the file's lock), and an interrupted write in place is
// repaired (or its old content given) first.
FileRead ReadRegularFile(const std::string& path);
// Exactly `size` bytes of the file; nothing when it cannot be read or holds another size.
std::optional<std::string> ReadFileBytes(const std::string& path, std::uint64_t size);

// One read-modify-write of a file: the file's exclusive lock is held from the construction,
// which reads the file as it is now, to the end of the object's life, so no other change of the
// file (by this program, another copy of it or wayfendctl) comes in between.
class CFileChange {
public:
    explicit CFileChange(const std::string& path);
    ~CFileChange();
    CFileChange(const CFileChange&) = delete;
    CFileChange& operator=(const CFileChange&) = delete;

    // False when the file cannot be changed: it cannot be opened for writing, is no regular
    // file, or its lock could not be had; Errno() says why.
    bool Ready() const { return m_errnum == 0; }
    int Errno() const { return m_errnum; }
    // The file as it is now: no bytes (and a stamp that is not present) when there is no file.
    const FileRead& Current() const { return m_current; }
    // Replaces the content and keeps what was set on the file (ReplaceFileContents). False on
    // failure, with errno telling why.
    bool Replace(std::string_view bytes);

private:
    void OpenLockAndRead();

    std::string m_path;    // as given
    std::string m_target;  // symbolic links followed
    int m_fd = -1;
    int m_errnum = 0;
    FileRead m_current;
};

// Replaces the file's content under its lock and keeps what was set on the file:
// - a file the user may not open for writing is not replaced (the save fails);
// - a symbolic link is followed, under the system's rules for following links, and the file it
//   names is replaced (or made, for a link to a file not there yet);
// - the content is written to a temporary file in the same folder, flushed and renamed over the
//   old file, which gets the old file's mode and, where the process may set them, its owner
//   and group; a failed write leaves the old file whole;
// - a file in a folder the user may not write, and a file with several hard links, is written
//   in place and flushed, after a recovery copy of the old content (RecoveryCopyPlaces); room
//   for the new content is reserved first.
// False on failure, with errno telling why.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Where a write in place keeps its recovery copy of the file at `target` (device and inode
// `device`, `inode`), in the order tried: beside the file (".NAME.recovery"), then the user's
// state folder ($XDG_STATE_HOME/wayfend/recovery/DEVICE-INODE), then a folder of the user's own
// under /var/tmp (wayfend-recovery-UID/DEVICE-INODE).
std::string RecoveryCopyBeside(const std::string& target);
std::string RecoveryCopyOfUser(dev_t device, ino_t inode);
std::string RecoveryCopyInVarTmp(dev_t device, ino_t inode);

// Why a save of the settings file or the sites list did not happen, as the messages tell it.
enum class SaveFailure {
    None,
    Permission,     // the file or its folder may not be written
    NoSpace,        // the disk or the user's quota is full
    ReadOnly,       // a read-only file system
    Locked,         // another program kept the file locked
    FileChanged,    // the file changed since it was read, and the edit no longer applies to it
    Other,
};
struct SaveProblem {
    SaveFailure failure = SaveFailure::None;
    // The system's reason, or what no longer fits the file as it is now.
    std::string detail;
};
// The problem a failed save with this errno had.
SaveProblem SaveProblemOf(int errnum);
// The cause of a failed save as the end of a sentence about the file, for the causes other than
// permission: "there is no space left on the disk that holds it", "it lies on a read-only file
// system", "another program kept it locked", "another program changed it (DETAIL)", or the
// system's reason in brackets.
std::string SaveCauseClause(const SaveProblem& problem);

// "a named pipe, not a file" and the like when the path names something other than a regular
// file; nothing when it names a regular file or nothing at all.
const char* DescribeSpecialFile(const std::string& path);
// The reason for a failed read or save: the system's text, or "another program keeps the file
// locked" for a lock that could not be had.
std::string DescribeFileError(int errnum);
// Removes the temporary files that interrupted saves of `path` left beside it. A temporary file
// that a save still writes is locked and stays.
void RemoveStaleSaveFiles(const std::string& path);
// The path with symbolic links followed, one after the other, to the name they end at (which
// need not exist).
std::string FollowSymbolicLinks(const std::string& path);

}  // namespace wayfend
