// Sharing the program folder on the local network, and whether the program runs from a
// network location.
//
// A share is a Samba user share, made and listed by Samba's share tool `net` (Debian package
// samba-common-bin) as `net usershare add` and `net usershare info`. The tool is optional:
// where it is missing a share request fails with its own code. It is always started with an
// argument vector built here, never through a shell, and in the C locale, because it tells its
// failures apart only by the English text of its messages (its exit status is 255 for every
// one); those texts are mapped onto the numeric codes that the failure message shows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace wayfend {

// The name other computers reach the program folder by.
inline constexpr const char* kShareName = "WayfendShare";
// The share tool, found on PATH.
inline constexpr const char* kShareToolName = "net";

// The codes of a failed share request, each with its message (ShareErrorMessage). A failure
// that other systems' share requests also know keeps their error number (5 access denied, 87
// invalid parameter, 2118 share name in use...); the failures only Samba's user shares have get
// codes from 9501. A failure the mapping does not know keeps the tool's exit status as its code.
namespace share_error {
inline constexpr long kNone = 0;
inline constexpr long kAccessDenied = 5;          // the user may not write user shares
inline constexpr long kUserSharesOff = 50;        // user shares are not set up or turned off
inline constexpr long kInvalidParameter = 87;     // the tool refused the arguments
inline constexpr long kInvalidName = 123;         // the share name or the folder path is unusable
inline constexpr long kShareToolMissing = 126;    // the share tool is not installed or cannot run
inline constexpr long kNoSuchFolder = 2116;       // the folder is missing or not a folder
inline constexpr long kShareNameInUse = 2118;     // a share or an account already has the name
inline constexpr long kNotFolderOwner = 9501;     // Samba shares only folders the user owns
inline constexpr long kGuestsNotAllowed = 9502;   // Samba allows no guests on user shares
inline constexpr long kTooManyShares = 9503;      // the computer's limit of user shares is reached
}  // namespace share_error

// The message of a code: the table's text, else "Unknown error with code " and the code.
std::string ShareErrorMessage(long code);
// The error text of a failed request: "ERROR calling net usershare add: " and the message.
std::string ShareErrorText(long code);
// The message box text of a failed share request.
std::string FormatShareFailureMessage(long code, std::string_view errorText);

// Who may do what on a share. Guests and everyone read; the full-access variant also lets the
// account that owns the folder change it, so nobody else on the network can replace the
// program every kiosk runs.
enum class ShareAccess { EveryoneReads, EveryoneReadsOwnerChanges };

// The share's access list for `net usershare add`, by security identifier: Everyone (S-1-1-0)
// and the owner's Samba "Unix User" identifier (S-1-22-1-<uid>). Identifiers need no name
// look-up, which would need a running Samba server and could resolve to another account.
std::string BuildShareAcl(ShareAccess access, uid_t owner);

struct ShareRequest {
    std::string toolPath;
    std::string folder;
    std::string shareName;
    std::string remark;
    ShareAccess access = ShareAccess::EveryoneReads;
    uid_t owner = 0;
};
// The argument vector of `net usershare add`: the folder is one argument, guests allowed.
std::vector<std::string> BuildShareAddCommand(const ShareRequest& request);
// The argument vector of `net usershare info --long`: every user share of every account.
std::vector<std::string> BuildShareListCommand(const std::string& toolPath);

// A folder path Samba stores as given: control characters would break its share file apart.
bool IsShareablePath(std::string_view folder);

// One run of the share tool.
struct ShareToolRun {
    bool started = false;
    // The exit status; 128 and the signal number when a signal ended it.
    int exitStatus = 0;
    // What it wrote to standard output and then to standard error.
    std::string output;
};
// The code of a run: 0 when the tool succeeded, else the code its message maps to.
long ShareFailureCode(const ShareToolRun& run);

// One user share as `net usershare info` lists it.
struct UserShare {
    std::string name;
    std::string path;
};
// The shares of the tool's listing: "[name]" lines followed by "key=value" lines.
std::vector<UserShare> ParseUserShareList(std::string_view listing);
// True when one of the shares shares the folder (trailing "/" ignored on both sides).
bool IsFolderSharedIn(const std::vector<UserShare>& shares, std::string_view folder);
// True when one of the shares has the name; share names ignore letter case.
bool IsShareNameTaken(const std::vector<UserShare>& shares, std::string_view name);

// The share tool's path on PATH; empty when it is not installed.
std::string FindShareTool();

// The share object: adds one share through the share tool. It lives for one share request.
class CNetShare {
public:
    // Uses the given share tool; an empty path means the tool could not be found.
    explicit CNetShare(std::string toolPath = FindShareTool());

    // Shares the folder under the name; false with the last error and its text on failure. A
    // name that is taken is refused (the tool itself would silently move that share).
    bool Add(const std::string& path, const std::string& shareName, const std::string& remark, ShareAccess access);
    // Every user share of the computer; nothing when the tool cannot list them.
    std::optional<std::vector<UserShare>> List() const;

    long LastError() const { return m_nLastError; }
    const std::string& ErrorText() const { return m_strErrorText; }

private:
    bool Fail(long code);

    std::string m_strToolPath;
    long m_nLastError = share_error::kNone;
    std::string m_strErrorText;
};

// True when a user share shares the folder.
bool IsFolderShared(const std::string& folder);

// The program folder as the Network Settings dialog shows and shares it: without trailing
// "/", except the root folder, which stays "/".
std::string FolderWithoutTrailingSeparators(std::string_view folder);

// --- Network location ---

// One line of /proc/self/mountinfo: where a file system is mounted and its type ("nfs4",
// "cifs", "fuse.sshfs"...).
struct MountEntry {
    std::string mountPoint;
    std::string type;
};
std::vector<MountEntry> ParseMountInfo(std::string_view mountInfo);
// The type of the file system that holds the absolute path: the mount with the longest mount
// point that contains it, the later one of equal mount points. Empty when none does.
std::string MountTypeOf(const std::vector<MountEntry>& mounts, std::string_view path);
// True for a network file system, by its statfs magic number or its mount type.
bool IsNetworkFileSystem(std::int64_t magic, std::string_view mountType);
// True when the path goes through another computer's share mounted by the desktop (GVfs:
// ".../gvfs/smb-share:server=NAME,share=...", "sftp:host=NAME"...): NAME differs from this
// computer's name, exactly, letter case included.
bool IsPathThroughOtherComputer(std::string_view path, std::string_view computerName);
// True when the file lies on a network file system or is reached through another computer.
bool IsNetworkLocation(const std::string& path);

// --- Desktop network settings ---

// The command line of the desktop's network settings: the first known program found on PATH;
// nothing where the desktop has none.
std::optional<std::vector<std::string>> DesktopNetworkSettingsCommand(
    const std::function<bool(const std::string& program)>& isOnPath);

}  // namespace wayfend
