#include "core/support/FolderShare.h"

#include "core/support/Process.h"
#include "core/support/Translation.h"
#include "core/support/VersionInfo.h"

#include <glib.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <cstdlib>
#include <memory>

namespace wayfend {


namespace {

constexpr const char* kErrorTextPrefix = "ERROR calling net usershare add: ";
constexpr const char* kUnknownErrorPrefix = N_("Unknown error with code ");
constexpr const char* kFailureMessageFormat =
    N_("The Wayfend sharing request failed. The syetem error information is:\r\n\r\nError Code: %ld\r\n\r\n"
       "Error Message:\r\n%s");

struct CodeMessage {
    long code;
    const char* message;
};
constexpr CodeMessage kErrorMessages[] = {
    {share_error::kAccessDenied, N_("The user does not have access to the requested information.")},
    {share_error::kUserSharesOff,
        N_("User shares are not enabled on this computer: Samba's user share folder is missing, or "
           "\"usershare max shares\" is 0.")},
    {share_error::kInvalidParameter, N_("The specified parameter is invalid.")},
    {share_error::kInvalidName, N_("The character or file system name is invalid.")},
    {share_error::kShareToolMissing,
        N_("The share tool \"net\" is not installed; it comes with the Debian package samba-common-bin.")},
    {share_error::kNoSuchFolder, N_("The device or directory does not exist.")},
    {share_error::kShareNameInUse, N_("The sharename is already in use on this server.")},
    {share_error::kNotFolderOwner,
        N_("Samba shares only folders that the user owns (\"usershare owner only\"); share the program "
           "folder as the account that owns it.")},
    {share_error::kGuestsNotAllowed, N_("Samba allows no guests on user shares (\"usershare allow guests\" is off).")},
    {share_error::kTooManyShares, N_("The computer's limit of user shares (\"usershare max shares\") is reached.")},
};

// What the share tool says, in the C locale, and the code it means. The first phrase found
// wins, so a phrase that a later message could also contain comes first.
struct ToolMessage {
    // Looked for anywhere in the tool's joined output, letter case included, so a part of a
    // message that holds no names or paths is enough.
    std::string_view phrase;
    long code;
};
constexpr ToolMessage kToolMessages[] = {
    {"usershares are currently disabled", share_error::kUserSharesOff},
    {"ask your system administrator to enable user sharing", share_error::kUserSharesOff},
    {"You do not have permission to create a usershare", share_error::kAccessDenied},
    {"maximum number of allowed usershares", share_error::kTooManyShares},
    {"contains invalid characters", share_error::kInvalidName},
    {"is already a valid system user name", share_error::kShareNameInUse},
    {"restricted to only sharing directories we own", share_error::kNotFolderOwner},
    {"is not an absolute path", share_error::kNoSuchFolder},
    {"cannot stat path", share_error::kNoSuchFolder},
    {"is not a directory", share_error::kNoSuchFolder},
    {"\"usershare allow guests\"", share_error::kGuestsNotAllowed},
    {"malformed acl", share_error::kInvalidParameter},
    {"malformed terminating character", share_error::kInvalidParameter},
    {"cannot convert name", share_error::kInvalidParameter},
    // The tool prints its usage for arguments it does not take.
    {"net usershare add [-l|--long]", share_error::kInvalidParameter},
    // Writing the share file into Samba's user share folder was refused.
    {"cannot create tmp file", share_error::kAccessDenied},
    {"failed to add share", share_error::kAccessDenied},
};

// The well-known identifier for everyone. BuildShareAcl gives it read access in both kinds of
// share.
constexpr const char* kEveryoneSid = "S-1-1-0";
// Samba gives every session the identifier of its Unix account under this prefix.
constexpr const char* kUnixUserSidPrefix = "S-1-22-1-";

// Kernel file systems that reach another computer, by statfs magic number.
constexpr std::int64_t kNetworkMagics[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x73757245,  // Coda
    0x5346414F,  // AFS
    0x6B414653,  // kAFS
    0x564C,      // NCP
    0x00C36400,  // Ceph
    0x0BD00BD0,  // Lustre
};
// Network file systems by mount type; FUSE shares one magic number, so its kinds are told
// apart by the type the mount table gives them.
constexpr std::string_view kNetworkMountTypes[] = {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "coda", "lustre", "glusterfs", "davfs",
    "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.glusterfs", "fuse.curlftpfs", "fuse.smbnetfs",
    "fuse.ceph-fuse", "fuse.davfs",
};
// The folders under which GVfs mounts the desktop's network locations.
constexpr std::string_view kGvfsFolders[] = {"gvfs", ".gvfs"};
// GVfs mounts of another computer's files (not of a phone or a camera), and the keys that
// name that computer.
constexpr std::string_view kGvfsNetworkKinds[] = {"smb-share", "sftp", "ftp", "ftps", "dav", "davs", "nfs", "afp-volume"};
// A GVfs folder name gives the computer under one of these keys, depending on the kind of mount.
constexpr std::string_view kGvfsHostKeys[] = {"server", "host"};

constexpr const char* kMountInfoPath = "/proc/self/mountinfo";

// The share tool tells its failures apart only by its messages, read in the C locale.
constexpr ProcessOptions kReadToolMessages{/*cLocale=*/true, /*captureOutput=*/true};

// Whole entries are compared, letter case included: "nfs" does not match "nfs4", which is why both
// are listed.
template <std::size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view text)
{
    for (std::string_view entry : list) {
        if (entry == text)
            return true;
    }
    return false;
}

std::string_view TrimTrailingSlashes(std::string_view path)
{
    // The size test keeps the root folder: "/srv/a//" becomes "/srv/a", but "/" stays "/". An
    // empty path stays empty.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// Gives one part more than there are separators, empty parts included: "a,,b" gives "a", "" and
// "b", and an empty text gives one empty part. The parts are views into the text, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The mount table writes blanks, tabs, line ends and backslashes in paths as "\ooo".
std::string UnescapeMountPath(std::string_view field)
{
    auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::string path;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three octal digits must follow the backslash within the field; anything else is copied
        // as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1])
            && isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            // For "\040" this is 0 * 64 + 4 * 8 + 0 = 32, a blank. The loop's own step passes the
            // backslash, so only the three digits are skipped below.
            path += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            path += field[i];
        }
    }
    return path;
}

bool IsUnder(std::string_view path, std::string_view mountPoint)
{
    // The root needs its own case: it already ends with "/", so the test below would look for a
    // second "/" and refuse "/home".
    if (mountPoint == "/")
        return !path.empty() && path.front() == '/';
    // The character after the mount point must end the folder name: "/mnt/a" holds "/mnt/a" and
    // "/mnt/a/b" but not "/mnt/ab". The mount point must come without a trailing "/", as
    // MountTypeOf passes it.
    return path.starts_with(mountPoint) && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

}  // namespace

std::string ShareErrorMessage(long code)
{
    for (const CodeMessage& entry : kErrorMessages) {
        if (entry.code == code)
            return _(entry.message);
    }
    return _(kUnknownErrorPrefix) + std::to_string(code);
}

std::string ShareErrorText(long code)
{
    return kErrorTextPrefix + ShareErrorMessage(code);
}

std::string FormatShareFailureMessage(long code, std::string_view errorText)
{
    const std::string text(errorText);
    g_autofree gchar* message = g_strdup_printf(_(kFailureMessageFormat), code, text.c_str());
    return message;
}

std::string BuildShareAcl(ShareAccess access, uid_t owner)
{
    // For owner 1000 the full list is "S-1-1-0:R,S-1-22-1-1000:F": everyone reads and the account
    // with that Unix id has full control. With other access only the first entry is there.
    std::string acl = std::string(kEveryoneSid) + ":R";
    if (access == ShareAccess::EveryoneReadsOwnerChanges)
        acl += "," + std::string(kUnixUserSidPrefix) + std::to_string(owner) + ":F";
    return acl;
}

std::vector<std::string> BuildShareAddCommand(const ShareRequest& request)
{
    // The tool takes these by position: share name, folder, remark, access list, guest setting.
    // Each is an element of its own, so blanks in the folder or the remark do not split it.
    return {request.toolPath, "usershare", "add", request.shareName, request.folder, request.remark,
        BuildShareAcl(request.access, request.owner), "guest_ok=y"};
}

std::vector<std::string> BuildShareListCommand(const std::string& toolPath)
{
    return {toolPath, "usershare", "info", "--long"};
}

bool IsShareablePath(std::string_view folder)
{
    // Samba needs an absolute path, so a relative one is refused before the tool is run.
    if (folder.empty() || folder.front() != '/')
        return false;
    for (char c : folder) {
        // The cast matters where char is signed: the bytes of a UTF-8 name would be negative there
        // and count as control characters. Line ends are among the refused characters; they would
        // also break the line-by-line listing that ParseUserShareList reads.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

long ShareFailureCode(const ShareToolRun& run)
{
    if (!run.started)
        return share_error::kShareToolMissing;
    // The exit status decides success before the messages are looked at, so a warning printed by a
    // run that worked is not taken for a failure.
    if (run.exitStatus == 0)
        return share_error::kNone;
    for (const ToolMessage& message : kToolMessages) {
        if (run.output.find(message.phrase) != std::string::npos)
            return message.code;
    }
    // No known phrase was found: the tool's own status, which is not 0 here, becomes the code, so
    // the failure is not lost.
    return run.exitStatus;
}

std::vector<UserShare> ParseUserShareList(std::string_view listing)
{
    std::vector<UserShare> shares;
    for (std::string_view line : Split(listing, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A "[name]" line starts a share with an empty path; the lines after it belong to that
        // share until the next such line.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            shares.push_back(UserShare{std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        constexpr std::string_view kPathKey = "path=";
        // A path before the first heading has no share to go to and is dropped. Other keys are
        // ignored.
        if (!shares.empty() && line.starts_with(kPathKey))
            shares.back().path = line.substr(kPathKey.size());
    }
    return shares;
}

bool IsFolderSharedIn(const std::vector<UserShare>& shares, std::string_view folder)
{
    const std::string_view wanted = TrimTrailingSlashes(folder);
    // A listed share without a "path=" line has an empty path, which an empty folder would
    // otherwise match.
    if (wanted.empty())
        return false;
    for (const UserShare& share : shares) {
        // Texts are compared, apart from trailing slashes; links are not followed, so two names of
        // one folder count as different.
        if (TrimTrailingSlashes(share.path) == wanted)
            return true;
    }
    return false;
}

bool IsShareNameTaken(const std::vector<UserShare>& shares, std::string_view name)
{
    const std::string wanted(name);
    for (const UserShare& share : shares) {
        // Share names do not depend on letter case for SMB clients, so "Wayfend" is taken when
        // "wayfend" exists.
        if (g_ascii_strcasecmp(share.name.c_str(), wanted.c_str()) == 0)
            return true;
    }
    return false;
}

std::string FindShareTool()
{
    g_autofree gchar* path = g_find_program_in_path(kShareToolName);
    // An empty result stands for a tool not found; Add then reports kShareToolMissing and List
    // gives nothing.
    return path ? std::string(path) : std::string();
}

CNetShare::CNetShare(std::string toolPath)
    : m_strToolPath(std::move(toolPath))
{
}

// Sets the code and its text together so they agree, and returns false so that Add can leave with
// "return Fail(code)".
bool CNetShare::Fail(long code)
{
    m_nLastError = code;
    m_strErrorText = ShareErrorText(code);
    return false;
}

bool CNetShare::Add(const std::string& path, const std::string& shareName, const std::string& remark,
    ShareAccess access)
{
    // Clears what an earlier call left, so a successful add does not show an old error.
    m_nLastError = share_error::kNone;
    m_strErrorText.clear();
    if (m_strToolPath.empty())
        return Fail(share_error::kShareToolMissing);
    if (!IsShareablePath(path))
        return Fail(share_error::kInvalidName);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return Fail(share_error::kNoSuchFolder);
    // A name in use is reported before the tool is asked to add it. When the listing cannot be
    // had, the add goes on and the tool decides.
    if (std::optional<std::vector<UserShare>> shares = List(); shares && IsShareNameTaken(*shares, shareName))
        return Fail(share_error::kShareNameInUse);

    // The owner is that of the folder, from the stat above, not the user running the program;
    // BuildShareAcl may give that account full control.
    ShareRequest request{m_strToolPath, path, shareName, remark, access, info.st_uid};
    const ProcessResult output = RunProcess(BuildShareAddCommand(request), kReadToolMessages);
    // Both streams are searched, so it does not matter on which of them the tool prints a message.
    const long code = ShareFailureCode(ShareToolRun{output.started, output.exitStatus, output.out + output.err});
    if (code != share_error::kNone)
        return Fail(code);
    return true;
}

std::optional<std::vector<UserShare>> CNetShare::List() const
{
    if (m_strToolPath.empty())
        return std::nullopt;
    // Standard error is left aside: the tool complains there about share files it cannot
    // read, and still lists the others.
    const ProcessResult output = RunProcess(BuildShareListCommand(m_strToolPath), kReadToolMessages);
    // Nothing means that the tool could not be run, while an empty list means it named no shares.
    // The exit status is not looked at.
    if (!output.started)
        return std::nullopt;
    return ParseUserShareList(output.out);
}

bool IsFolderShared(const std::string& folder)
{
    const std::optional<std::vector<UserShare>> shares = CNetShare().List();
    // Also false when the shares could not be listed, so false does not prove that the folder is
    // not shared.
    return shares && IsFolderSharedIn(*shares, folder);
}

std::string FolderWithoutTrailingSeparators(std::string_view folder)
{
    return std::string(TrimTrailingSlashes(folder));
}

std::vector<MountEntry> ParseMountInfo(std::string_view mountInfo)
{
    // "36 35 98:0 /root /mnt/point rw,noatime master:1 - ext3 /dev/sda1 rw": the mount point
    // is the fifth field; the type follows the "-" that ends the optional fields.
    constexpr std::size_t kMountPointField = 4;
    std::vector<MountEntry> mounts;
    for (std::string_view line : Split(mountInfo, '\n')) {
        std::vector<std::string_view> fields;
        for (std::string_view field : Split(line, ' ')) {
            if (!field.empty())
                fields.push_back(field);
        }
        // Leaves out lines too short to have a mount point, such as the empty part after the
        // table's last line end.
        if (fields.size() <= kMountPointField)
            continue;
        // The number of optional fields varies, so the "-" is searched for. In the example above
        // it is field 7, counted from 0, and the type "ext3" is field 8. The bound keeps i + 1
        // inside the line.
        for (std::size_t i = kMountPointField + 1; i + 1 < fields.size(); ++i) {
            if (fields[i] == "-") {
                mounts.push_back(MountEntry{UnescapeMountPath(fields[kMountPointField]), std::string(fields[i + 1])});
                break;
            }
        }
    }
    return mounts;
}

std::string MountTypeOf(const std::vector<MountEntry>& mounts, std::string_view path)
{
    const MountEntry* best = nullptr;
    for (const MountEntry& mount : mounts) {
        const std::string_view point = TrimTrailingSlashes(mount.mountPoint);
        // The longest mount point that holds the path wins: with "/" as ext4 and "/home" as nfs,
        // "/home/a" is on nfs. At equal length the later entry wins, because a later mount on the
        // same folder covers the earlier one.
        if (IsUnder(path, point) && (!best || point.size() >= TrimTrailingSlashes(best->mountPoint).size()))
            best = &mount;
    }
    return best ? best->type : std::string();
}

bool IsNetworkFileSystem(std::int64_t magic, std::string_view mountType)
{
    for (std::int64_t network : kNetworkMagics) {
        if (magic == network)
            return true;
    }
    // Either sign is enough: the type still settles it when the magic number is 0 because statfs
    // failed, or is the one FUSE kinds share.
    return Contains(kNetworkMountTypes, mountType);
}

bool IsPathThroughOtherComputer(std::string_view path, std::string_view computerName)
{
    const std::vector<std::string_view> components = Split(path, '/');
    // Stops one short of the end because the mount's name is the component after the GVfs folder.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        if (!Contains(kGvfsFolders, components[i]))
            continue;
        // "smb-share:server=lab,share=wayfend": the mount's kind, then its keys.
        const std::string_view mount = components[i + 1];
        const std::size_t colon = mount.find(':');
        if (colon == std::string_view::npos || !Contains(kGvfsNetworkKinds, mount.substr(0, colon)))
            continue;
        for (std::string_view pair : Split(mount.substr(colon + 1), ',')) {
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos)
                continue;
            // The first host key settles the answer. For
            // "/run/user/1000/gvfs/smb-share:server=lab,share=wayfend/x" it is false on the
            // computer named "lab" and true on others, since a computer's share mounted on itself
            // is not another computer.
            if (Contains(kGvfsHostKeys, pair.substr(0, equals)))
                return pair.substr(equals + 1) != computerName;
        }
    }
    return false;
}

bool IsNetworkLocation(const std::string& path)
{
    // The mount table knows the path by its real name, without links.
    std::string realPath = path;
    // With a null buffer realpath allocates the result, which must go back through free. When it
    // fails, as for a path that does not exist, the path is used as given.
    if (std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free); resolved)
        realPath = resolved.get();

    struct statfs info {};
    const std::int64_t magic = ::statfs(realPath.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.f_type) : 0;
    std::string mountType;
    g_autofree gchar* table = nullptr;
    // Without a readable table the type stays empty, which matches no network type, and the other
    // two signs decide.
    if (g_file_get_contents(kMountInfoPath, &table, nullptr, nullptr))
        mountType = MountTypeOf(ParseMountInfo(table), realPath);
    // The GVfs test takes the path as given, not the real one, so its folder names are looked for
    // in what the caller passed.
    return IsNetworkFileSystem(magic, mountType) || IsPathThroughOtherComputer(path, GetActiveComputerName());
}

std::optional<std::vector<std::string>> DesktopNetworkSettingsCommand(
    const std::function<bool(const std::string& program)>& isOnPath)
{
    // GNOME, Cinnamon, KDE Plasma, and NetworkManager's own editor for any other desktop.
    static const std::vector<std::vector<std::string>> kCandidates = {
        {"gnome-control-center", "network"},
        {"cinnamon-settings", "network"},
        {"kcmshell5", "kcm_networkmanagement"},
        {"nm-connection-editor"},
    };
    // The order is the preference: the first program found wins, so the general editor comes last.
    // The first element is the program, the rest are its arguments.
    for (const std::vector<std::string>& candidate : kCandidates) {
        if (isOnPath(candidate.front()))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace wayfend
