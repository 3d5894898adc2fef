// Folder sharing: the share tool's command lines, its failures mapped to codes and messages,
// the share listing, the share object against a stand-in share tool (no share is ever made),
// the folder text, the network-location test on parsed inputs, and the desktop's network
// settings command.
#include "tests/core/support/TempDir.h"
#include "core/support/FolderShare.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace wayfend {
namespace {

using test::ReadBytes;
using test::TempDir;

// --- Codes and messages ---

TEST(ShareMessages, EachCodeHasItsMessageAndAnyOtherIsUnknown)
{
    // The last two rows have no message of their own and get the fallback with the number in
    // decimal. 255 matters in practice: ShareFailureCode passes on the tool's exit status when it
    // doesn't recognise the output, so this is then the text shown.
    struct Case {
        long code;
        std::string message;
    };
    const Case cases[] = {
        {share_error::kShareNameInUse, "The sharename is already in use on this server."},
        {share_error::kAccessDenied, "The user does not have access to the requested information."},
        {share_error::kNoSuchFolder, "The device or directory does not exist."},
        {share_error::kInvalidName, "The character or file system name is invalid."},
        {share_error::kInvalidParameter, "The specified parameter is invalid."},
        {share_error::kShareToolMissing,
            "The share tool \"net\" is not installed; it comes with the Debian package samba-common-bin."},
        {1326, "Unknown error with code 1326"},
        {255, "Unknown error with code 255"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShareErrorMessage(c.code), c.message) << c.code;
        // The prefix goes before the fallback text too, so ErrorText has one form for known and
        // unknown codes.
        EXPECT_EQ(ShareErrorText(c.code), "ERROR calling net usershare add: " + c.message) << c.code;
    }
}

TEST(ShareMessages, EveryCodeTheMappingProducesHasAMessageOfItsOwn)
{
    // This list is kept by hand. A code added to the mapping has to be added here as well, or
    // nothing checks that it has a message.
    const long codes[] = {share_error::kAccessDenied, share_error::kUserSharesOff, share_error::kInvalidParameter,
        share_error::kInvalidName, share_error::kShareToolMissing, share_error::kNoSuchFolder,
        share_error::kShareNameInUse, share_error::kNotFolderOwner, share_error::kGuestsNotAllowed,
        share_error::kTooManyShares};
    std::set<std::string> messages;
    for (long code : codes) {
        const std::string message = ShareErrorMessage(code);
        // The count below can't catch a missing message, because the fallback text contains the
        // code and so differs for each one. This check does.
        EXPECT_FALSE(message.starts_with("Unknown error")) << code;
        messages.insert(message);
    }
    // The set drops duplicates: two codes with the same text would leave 9 messages for the 10
    // codes.
    EXPECT_EQ(messages.size(), std::size(codes));
}

TEST(ShareMessages, FailureMessageCarriesTheCodeAndTheText)
{
    // The whole text is compared, with its \r\n line ends, so any change of wording in
    // FormatShareFailureMessage has to be made here too.
    EXPECT_EQ(FormatShareFailureMessage(2118, ShareErrorText(2118)),
        "The Wayfend sharing request failed. The syetem error information is:\r\n\r\nError Code: 2118\r\n\r\n"
        "Error Message:\r\nERROR calling net usershare add: The sharename is already in use on this server.");
    // A text with format characters is shown as it is.
    EXPECT_EQ(FormatShareFailureMessage(0, "100%s"),
        "The Wayfend sharing request failed. The syetem error information is:\r\n\r\nError Code: 0\r\n\r\n"
        "Error Message:\r\n100%s");
}

// --- Command lines ---

TEST(ShareCommands, AccessListReadsForEveryoneAndChangesOnlyForTheOwner)
{
    struct Case {
        ShareAccess access;
        uid_t owner;
        std::string acl;
    };
    // S-1-1-0 is everyone and S-1-22-1-<uid> is Samba's SID for a Unix account, so uid 1000 gives
    // S-1-22-1-1000. SIDs need no name lookup, which can fail while smbd is down. Uid 0 is an
    // owner like any other, not a sign for "no owner", and EveryoneReads leaves the owner out
    // altogether.
    const Case cases[] = {
        {ShareAccess::EveryoneReadsOwnerChanges, 1000, "S-1-1-0:R,S-1-22-1-1000:F"},
        {ShareAccess::EveryoneReadsOwnerChanges, 0, "S-1-1-0:R,S-1-22-1-0:F"},
        {ShareAccess::EveryoneReads, 1000, "S-1-1-0:R"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildShareAcl(c.access, c.owner), c.acl);
}

TEST(ShareCommands, AddKeepsTheFolderOneArgumentWhateverItHolds)
{
    struct Case {
        std::string folder;
    };
    // Spaces, quotes, a comment sign and command substitutions have to come through unchanged. The
    // command is a list of arguments, so quoting or escaping the folder would make it name a
    // different one.
    const Case cases[] = {
        {"/opt/wayfend"},
        {"/srv/school lab/wayfend"},
        {"/srv/x; rm -rf / #"},
        {"/srv/$(reboot)/`id`/'\"*"},
    };
    for (const Case& c : cases) {
        ShareRequest request{"/usr/bin/net", c.folder, kShareName, "", ShareAccess::EveryoneReadsOwnerChanges, 1001};
        // The tool reads these arguments by position. The empty comment has to stay as an argument
        // of its own; without it the access list would be taken for the comment and guest_ok=y for
        // the access list.
        const std::vector<std::string> expected = {"/usr/bin/net", "usershare", "add", "WayfendShare", c.folder, "",
            "S-1-1-0:R,S-1-22-1-1001:F", "guest_ok=y"};
        EXPECT_EQ(BuildShareAddCommand(request), expected) << c.folder;
    }
}

TEST(ShareCommands, ListAsksForEveryAccountsShares)
{
    // Without --long the tool lists just the caller's own shares, and a name held by another
    // account would look free.
    const std::vector<std::string> expected = {"/usr/bin/net", "usershare", "info", "--long"};
    EXPECT_EQ(BuildShareListCommand("/usr/bin/net"), expected);
}

TEST(ShareCommands, OnlyAbsolutePathsWithoutControlCharactersAreShared)
{
    struct Case {
        std::string folder;
        bool shareable;
    };
    // The two bytes of the accented letter are negative where char is signed, so a check for
    // control characters that compares plain chars with 0x20 would refuse this folder. Its literal
    // is split because the "c" that follows would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"/opt/wayfend", true},
        {"/srv/school lab/wayfend", true},
        {"/srv/\xC3\xA9" "cole", true},
        // A line end would add lines of its own to Samba's share file, such as another access list.
        {"/srv/x\nusershare_acl=S-1-1-0:F", false},
        {"/srv/x\r", false},
        {"/srv/x\ty", false},
        {"relative/path", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsShareablePath(c.folder), c.shareable) << c.folder;
}

// --- The share tool's failures ---

TEST(ShareFailures, ToolMessagesMapToCodes)
{
    struct Case {
        std::string output;
        long code;
    };
    // The opening words of a message aren't enough to choose a code. "cannot open usershare
    // directory" means that user shares are off when the error is "No such file or directory", but
    // that access is denied when it is "Permission denied". The name of an existing system user
    // counts as a name in use.
    const Case cases[] = {
        {"net usershare: usershares are currently disabled\n", share_error::kUserSharesOff},
        {"net usershare: cannot open usershare directory /var/lib/samba/usershares. Error No such file or "
         "directory\nPlease ask your system administrator to enable user sharing.\n",
            share_error::kUserSharesOff},
        {"net usershare: cannot open usershare directory /var/lib/samba/usershares. Error Permission denied\nYou do "
         "not have permission to create a usershare. Ask your administrator to grant you permissions to create a "
         "share.\n",
            share_error::kAccessDenied},
        {"net usershare add: maximum number of allowed usershares (100) reached\n", share_error::kTooManyShares},
        {"net usershare add: share name wayfendshare contains invalid characters (any of %<>*?|/\\+=;:\",)\n",
            share_error::kInvalidName},
        {"net usershare add: share name wayfendshare is already a valid system user name\n",
            share_error::kShareNameInUse},
        {"net usershare add: path opt is not an absolute path.\n", share_error::kNoSuchFolder},
        {"net usershare add: cannot stat path /opt/gone to ensure this is a directory. Error was No such file or "
         "directory\n",
            share_error::kNoSuchFolder},
        {"net usershare add: path /opt/file is not a directory.\n", share_error::kNoSuchFolder},
        {"net usershare add: cannot share path /opt/wayfend as we are restricted to only sharing directories we "
         "own.\n\tAsk the administrator to add the line \"usershare owner only = false\" \n\tto the [global] section "
         "of the smb.conf to allow this.\n",
            share_error::kNotFolderOwner},
        {"net usershare add: guest_ok=y requested but the \"usershare allow guests\" parameter is not enabled by "
         "this server.\n",
            share_error::kGuestsNotAllowed},
        {"net usershare add: malformed acl S-1-1-0 (missing ':').\n", share_error::kInvalidParameter},
        {"net usershare add: cannot convert name \"Everyone\" to a SID. The connection was refused. Maybe smbd is "
         "not running.\n",
            share_error::kInvalidParameter},
        {"net usershare add [-l|--long] <sharename> <path> [<comment>] [<acl>] [<guest_ok=[y|n]>]\n",
            share_error::kInvalidParameter},
        {"net usershare add: cannot create tmp file /var/lib/samba/usershares/:tmpXXXXXX\n",
            share_error::kAccessDenied},
        {"net usershare add: failed to add share wayfendshare. Error was Operation not permitted\n",
            share_error::kAccessDenied},
        // A warning before the real message changes nothing.
        {"Can't load /etc/samba/smb.conf - run testparm to debug it\nnet usershare add: path /x is not a "
         "directory.\n",
            share_error::kNoSuchFolder},
    };
    // Each run has started and ended with 255, so the text alone decides the code. A message that
    // the mapping misses would come back as 255.
    for (const Case& c : cases)
        EXPECT_EQ(ShareFailureCode(ShareToolRun{true, 255, c.output}), c.code) << c.output;
}

TEST(ShareFailures, RunsWithoutAKnownMessage)
{
    struct Case {
        ShareToolRun run;
        long code;
    };
    const Case cases[] = {
        // Success, whatever the tool printed.
        {{true, 0, "Can't load /etc/samba/smb.conf - run testparm to debug it\n"}, share_error::kNone},
        // The tool could not be started at all.
        {{false, 0, ""}, share_error::kShareToolMissing},
        // An unknown message keeps the exit status, and so does a signal.
        {{true, 255, "net usershare add: something new\n"}, 255},
        {{true, 137, ""}, 137},
    };
    // The run that never started has exit status 0, so the started flag must be looked at before
    // the status, or a missing tool would pass for success. 137 is 128 + 9, the form in which a
    // shell reports a process ended by signal 9.
    for (const Case& c : cases)
        EXPECT_EQ(ShareFailureCode(c.run), c.code) << c.run.output;
}

// --- The share listing ---

constexpr const char* kListing =
    "[wayfendshare]\n"
    "path=/opt/wayfend\n"
    "comment=\n"
    "usershare_acl=Everyone:R,Unix User\\lab:F,\n"
    "guest_ok=y\n"
    "\n"
    "[Music]\n"
    "path=/home/lab/Music/\n"
    "comment=path=/not/this\n"
    "usershare_acl=Everyone:R,\n"
    "guest_ok=n\n"
    "\n";

TEST(ShareListing, NamesAndPathsOfEveryShare)
{
    // The second share's comment is itself "path=/not/this". A key counts only at the start of its
    // line, so the path stays /home/lab/Music/, with the trailing slash as the tool printed it.
    const std::vector<UserShare> shares = ParseUserShareList(kListing);
    ASSERT_EQ(shares.size(), 2U);
    EXPECT_EQ(shares[0].name, "wayfendshare");
    EXPECT_EQ(shares[0].path, "/opt/wayfend");
    EXPECT_EQ(shares[1].name, "Music");
    EXPECT_EQ(shares[1].path, "/home/lab/Music/");
    EXPECT_TRUE(ParseUserShareList("").empty());
    // A path before the first [name] line belongs to no share and is dropped, rather than making a
    // share without a name.
    EXPECT_TRUE(ParseUserShareList("path=/lonely\n").empty());
}

TEST(ShareListing, SharedFoldersAndTakenNames)
{
    const std::vector<UserShare> shares = ParseUserShareList(kListing);
    struct FolderCase {
        std::string folder;
        bool shared;
    };
    // Trailing slashes are ignored on both sides: "/opt/wayfend/" finds the listed "/opt/wayfend",
    // and "/home/lab/Music" finds the listed "/home/lab/Music/". The rest must match in full, so
    // neither a longer name with the same beginning nor a parent folder counts as shared.
    const FolderCase folders[] = {
        {"/opt/wayfend", true},
        {"/opt/wayfend/", true},
        {"/home/lab/Music", true},
        {"/opt/wayfend2", false},
        {"/opt", false},
        {"/not/this", false},
        {"", false},
    };
    for (const FolderCase& c : folders)
        EXPECT_EQ(IsFolderSharedIn(shares, c.folder), c.shared) << c.folder;

    struct NameCase {
        std::string name;
        bool taken;
    };
    // Case is ignored because the listing shows "wayfendshare" for the share requested as
    // "WayfendShare"; an exact comparison would miss the program's own share. The whole name must
    // match, so "Wayfend" is still free.
    const NameCase names[] = {{"WayfendShare", true}, {"WAYFENDSHARE", true}, {"music", true}, {"Wayfend", false}};
    for (const NameCase& c : names)
        EXPECT_EQ(IsShareNameTaken(shares, c.name), c.taken) << c.name;
}

// --- The share object against a stand-in share tool ---

// A stand-in for `net`: it writes its arguments and locale to files beside it, lists the shares
// of the file "listing", and answers "add" with the file "add-output" on standard error and the
// exit status in "add-status".
constexpr const char* kFakeTool = R"sh(#!/bin/sh
here=$(dirname "$0")
if [ "$2" = info ]; then
    cat "$here/listing" 2>/dev/null
    exit 0
fi
for argument in "$@"; do printf '%s\n' "$argument"; done > "$here/add-arguments"
printf '%s\n' "$LC_ALL" > "$here/add-locale"
cat "$here/add-output" >&2 2>/dev/null
exit "$(cat "$here/add-status" 2>/dev/null || echo 0)"
)sh";

class NetShareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tool = dir.Write("net", kFakeTool);
        // The tool is a script started by its path, so it needs the execute bit; without it, it
        // would count as missing.
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        // The space in the name makes each add that uses this folder also show that the path isn't
        // split.
        folder = dir.File("program folder");
        // The folder must exist: Add answers kNoSuchFolder for one that doesn't.
        std::filesystem::create_directory(folder);
    }

    // Reads back what the last add passed to the tool, one argument per line. That works because a
    // folder with a line end is refused before the tool runs.
    std::vector<std::string> AddArguments() const
    {
        std::vector<std::string> lines;
        std::string text = ReadBytes(dir.File("add-arguments"));
        // Each line end closes one argument, so an empty argument is kept as an empty string:
        // "a\n\nb\n" gives "a", "" and "b". Skipping empty lines would hide a lost comment
        // argument.
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    TempDir dir;
    std::string tool;
    std::string folder;
};

TEST_F(NetShareTest, AddRunsTheToolWithTheFolderAsOneArgumentInTheCLocale)
{
    CNetShare share(tool);
    ASSERT_TRUE(share.Add(folder, kShareName, "", ShareAccess::EveryoneReadsOwnerChanges));
    EXPECT_EQ(share.LastError(), 0);
    EXPECT_EQ(share.ErrorText(), "");
    // The test has just created the folder, so its owner is the account running the test.
    const std::string acl = "S-1-1-0:R,S-1-22-1-" + std::to_string(::getuid()) + ":F";
    // The tool's own path is missing here because the script records "$@", which starts after the
    // program name.
    const std::vector<std::string> expected = {"usershare", "add", "WayfendShare", folder, "", acl, "guest_ok=y"};
    EXPECT_EQ(AddArguments(), expected);
    // Failures are recognised by their English wording. In another locale the tool could print a
    // translation, and the mapping would fall back to the bare exit status.
    EXPECT_EQ(ReadBytes(dir.File("add-locale")), "C\n");
}

TEST_F(NetShareTest, FailedAddKeepsTheMappedCodeAndItsText)
{
    dir.Write("add-output", "net usershare add: guest_ok=y requested but the \"usershare allow guests\" parameter "
                            "is not enabled by this server.\n");
    dir.Write("add-status", "255");
    CNetShare share(tool);
    EXPECT_FALSE(share.Add(folder, kShareName, "", ShareAccess::EveryoneReadsOwnerChanges));
    EXPECT_EQ(share.LastError(), share_error::kGuestsNotAllowed);
    EXPECT_EQ(share.ErrorText(), ShareErrorText(share_error::kGuestsNotAllowed));
}

TEST_F(NetShareTest, TakenNameIsRefusedWithoutAskingTheToolToReplaceIt)
{
    // The listed share has the name in lower case and another folder, so the refusal rests on the
    // name alone. `net usershare add` replaces a share of the same name that the caller owns,
    // which is why Add looks at the listing first.
    dir.Write("listing", "[wayfendshare]\npath=/elsewhere\ncomment=\nusershare_acl=Everyone:R,\nguest_ok=y\n\n");
    CNetShare share(tool);
    EXPECT_FALSE(share.Add(folder, kShareName, "", ShareAccess::EveryoneReadsOwnerChanges));
    EXPECT_EQ(share.LastError(), share_error::kShareNameInUse);
    EXPECT_EQ(share.ErrorText(), "ERROR calling net usershare add: The sharename is already in use on this server.");
    EXPECT_FALSE(std::filesystem::exists(dir.File("add-arguments")));
}

TEST_F(NetShareTest, RequestsThatCannotReachTheTool)
{
    struct Case {
        std::string toolPath;
        std::string folder;
        long code;
    };
    // The last folder doesn't exist either, yet its code is kInvalidName: the characters are
    // checked before the folder is looked up. With the order reversed it would get kNoSuchFolder.
    const Case cases[] = {
        // No share tool: the share request fails, with its own code.
        {"", folder, share_error::kShareToolMissing},
        // A tool that cannot be started counts as missing.
        {dir.File("no-such-net"), folder, share_error::kShareToolMissing},
        {tool, dir.File("gone"), share_error::kNoSuchFolder},
        {tool, folder + "\nusershare_acl=S-1-1-0:F", share_error::kInvalidName},
    };
    for (const Case& c : cases) {
        CNetShare share(c.toolPath);
        EXPECT_FALSE(share.Add(c.folder, kShareName, "", ShareAccess::EveryoneReadsOwnerChanges)) << c.folder;
        EXPECT_EQ(share.LastError(), c.code) << c.toolPath << " " << c.folder;
        EXPECT_EQ(share.ErrorText(), ShareErrorText(c.code));
    }
    // Checked once after the loop, since one add in any of the four cases would have left the file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("add-arguments")));
}

TEST_F(NetShareTest, ListingThroughTheTool)
{
    // No value means that the tool couldn't be asked, which a caller can tell from an empty list,
    // the answer when there are no shares.
    EXPECT_FALSE(CNetShare("").List().has_value());
    dir.Write("listing", kListing);
    const std::optional<std::vector<UserShare>> shares = CNetShare(tool).List();
    ASSERT_TRUE(shares.has_value());
    EXPECT_EQ(shares->size(), 2U);
}

// The share tool as found on PATH.
class SharedFolderTest : public NetShareTest {
protected:
    // This override replaces the base one, so the base must be called here, and first: it creates
    // the tool that PATH is then made to find.
    void SetUp() override
    {
        NetShareTest::SetUp();
        const char* path = std::getenv("PATH");
        // The value is copied before setenv runs, because the pointer from getenv may not stay
        // valid after it.
        m_savedPath = path ? path : "";
        // The stand-in comes first; the rest of PATH gives it its shell tools.
        ::setenv("PATH", (dir.Path() + ":" + m_savedPath).c_str(), 1);
    }
    // PATH belongs to the whole process, so without this later tests in the same program would
    // still look for tools in this test's folder.
    void TearDown() override { ::setenv("PATH", m_savedPath.c_str(), 1); }

private:
    std::string m_savedPath;
};

TEST_F(SharedFolderTest, FolderIsSharedWhenAUserShareHasIt)
{
    EXPECT_EQ(FindShareTool(), tool);
    // The listing names the folder without a trailing slash; the second check below asks with one
    // and must get the same answer.
    dir.Write("listing", "[wayfendshare]\npath=" + folder + "\ncomment=\nusershare_acl=Everyone:R,\nguest_ok=y\n\n");
    EXPECT_TRUE(IsFolderShared(folder));
    EXPECT_TRUE(IsFolderShared(folder + "/"));
    // The parent of a shared folder isn't shared itself.
    EXPECT_FALSE(IsFolderShared(dir.Path()));
}

TEST_F(SharedFolderTest, WithoutTheToolNoFolderIsShared)
{
    std::filesystem::remove(tool);
    ::setenv("PATH", dir.Path().c_str(), 1);
    EXPECT_EQ(FindShareTool(), "");
    EXPECT_FALSE(IsFolderShared(folder));
}

// --- The folder shown ---

TEST(ShareFolderText, TrailingSeparatorsGoExceptTheRootsOwn)
{
    struct Case {
        std::string folder;
        std::string shown;
    };
    // A path of nothing but slashes keeps one, so "//" becomes "/" and not an empty text, while an
    // empty folder stays empty.
    const Case cases[] = {
        {"/opt/wayfend/", "/opt/wayfend"},
        {"/opt/wayfend//", "/opt/wayfend"},
        {"/opt/wayfend", "/opt/wayfend"},
        {"/", "/"},
        {"//", "/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderWithoutTrailingSeparators(c.folder), c.shown) << c.folder;
}

// --- Network location ---

constexpr const char* kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 0:25 / /srv rw,relatime shared:5 - nfs4 lab:/export rw,vers=4.2\n"
    "31 30 8:2 / /srv/local rw,relatime - ext4 /dev/sda2 rw\n"
    "32 22 0:40 / /mnt/lab\\040share rw,nosuid,nodev - cifs //lab/share rw\n"
    "33 22 0:41 / /home/pupil/remote rw,nosuid,nodev,relatime user_id=1000 - fuse.sshfs pupil@lab:/ rw\n"
    "34 22 0:42 / /run/user/1000/gvfs rw,nosuid,nodev - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "35 22 0:43 / /srv2 rw - tmpfs tmpfs rw\n"
    "36 22 0:44 / /srv2 rw - nfs lab:/other rw\n"
    "garbage line\n";

TEST(NetworkLocation, MountTypeOfAPath)
{
    // Eight of the nine lines are mounts; the garbage line is skipped without losing the others.
    // The number of optional fields such as "shared:1" varies, so the type has to be found by the
    // lone "-" before it and not by counting from the start.
    const std::vector<MountEntry> mounts = ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 8U);
    // The kernel writes a space in a mount point as \040. Left undecoded, it would match no real
    // path.
    EXPECT_EQ(mounts[3].mountPoint, "/mnt/lab share");
    struct Case {
        std::string path;
        std::string type;
    };
    // The longest mount point above the path wins: "/srv/local/wayfend/Wayfend.ini" lies under
    // "/", "/srv" and "/srv/local", and so is ext4 although /srv is nfs4. A mount point matches
    // only whole path parts, so "/srvx" isn't under "/srv" and falls to the root's ext4.
    const Case cases[] = {
        {"/opt/wayfend/1033/Wayfend.ini", "ext4"},
        {"/srv/wayfend/1033/Wayfend.ini", "nfs4"},
        {"/srv", "nfs4"},
        {"/srvx/Wayfend.ini", "ext4"},
        {"/srv/local/wayfend/Wayfend.ini", "ext4"},
        {"/mnt/lab share/wayfend/Wayfend.ini", "cifs"},
        {"/home/pupil/remote/Wayfend.ini", "fuse.sshfs"},
        // The later of two mounts on one mount point covers the earlier one.
        {"/srv2/Wayfend.ini", "nfs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MountTypeOf(mounts, c.path), c.type) << c.path;
    // With no mount table the type is empty, which by itself doesn't make a location a network
    // one.
    EXPECT_EQ(MountTypeOf({}, "/opt"), "");
}

TEST(NetworkLocation, NetworkFileSystemsByMagicOrType)
{
    struct Case {
        // 64 bits wide because some of these values exceed the signed 32-bit range; 0xFF534D42
        // would turn negative there and no longer compare equal.
        std::int64_t magic;
        std::string type;
        bool network;
    };
    // Either the magic or the type is enough, so each is also tried with the other left at 0 or
    // empty. The three fuse rows share one magic, which therefore can't decide: the type separates
    // sshfs from a local ntfs-3g. The gvfs mount is false here because its paths are judged one by
    // one, in the next test.
    const Case cases[] = {
        {0x6969, "", true},            // NFS
        {0xFF534D42, "", true},        // CIFS
        {0xFE534D42, "", true},        // SMB2
        {0x517B, "", true},            // SMB
        {0xEF53, "ext4", false},
        {0x01021994, "tmpfs", false},
        {0x65735546, "fuse.sshfs", true},
        {0x65735546, "fuse.gvfsd-fuse", false},
        {0x65735546, "fuse.ntfs-3g", false},
        {0, "nfs4", true},
        {0, "cifs", true},
        {0, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNetworkFileSystem(c.magic, c.type), c.network) << std::hex << c.magic << " " << c.type;
}

TEST(NetworkLocation, PathsThroughAnotherComputersShare)
{
    struct Case {
        std::string path;
        bool other;
    };
    // The server may come after other keys, as in "domain=LAB,server=labserver", so it can't be
    // expected right after the colon. A folder that is merely named gvfs doesn't count, even with
    // a "server=" folder inside it.
    const Case cases[] = {
        {"/run/user/1000/gvfs/smb-share:server=labserver,share=wayfend/1033/Wayfend.ini", true},
        {"/run/user/1000/gvfs/smb-share:domain=LAB,server=labserver,share=wayfend,user=pupil/1033/Wayfend.ini", true},
        {"/home/pupil/.gvfs/sftp:host=labserver/opt/wayfend/1033/Wayfend.ini", true},
        // This computer's own share, by its exact name, is not another computer's.
        {"/run/user/1000/gvfs/smb-share:server=kiosk01,share=wayfend/1033/Wayfend.ini", false},
        {"/run/user/1000/gvfs/smb-share:server=KIOSK01,share=wayfend/1033/Wayfend.ini", true},
        // A phone is not another computer.
        {"/run/user/1000/gvfs/mtp:host=Phone/Wayfend.ini", false},
        {"/opt/wayfend/1033/Wayfend.ini", false},
        {"/opt/gvfs/Wayfend.ini", false},
        {"/opt/gvfs/server=labserver/Wayfend.ini", false},
    };
    // This computer's name is passed in, so the result doesn't depend on the machine that runs the
    // test.
    for (const Case& c : cases)
        EXPECT_EQ(IsPathThroughOtherComputer(c.path, "kiosk01"), c.other) << c.path;
}

TEST(NetworkLocation, ALocalFileIsNotANetworkLocation)
{
    // Unlike the tests above, this one asks the running system, so it expects the temporary folder
    // to be on a local file system.
    TempDir dir;
    const std::string settings = dir.Write("Wayfend.ini", "");
    EXPECT_FALSE(IsNetworkLocation(settings));
}

// --- The desktop's network settings ---

TEST(DesktopNetworkSettings, FirstKnownProgramOnPath)
{
    struct Case {
        std::set<std::string> installed;
        std::optional<std::vector<std::string>> command;
    };
    // Order of preference shows where two programs are installed: a desktop's own settings come
    // before nm-connection-editor. The set has no order of preference to offer, so the choice is
    // the function's. Each program comes with its own arguments, and a program it doesn't know
    // gives no command.
    const Case cases[] = {
        {{"gnome-control-center", "nm-connection-editor"}, std::vector<std::string>{"gnome-control-center", "network"}},
        {{"kcmshell5", "nm-connection-editor"}, std::vector<std::string>{"kcmshell5", "kcm_networkmanagement"}},
        {{"nm-connection-editor"}, std::vector<std::string>{"nm-connection-editor"}},
        {{"cinnamon-settings"}, std::vector<std::string>{"cinnamon-settings", "network"}},
        {{}, std::nullopt},
        {{"rundll32.exe"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The lookup is handed in as a function, so the test needs none of these programs and
        // never searches the real PATH.
        auto isOnPath = [&](const std::string& program) { return c.installed.contains(program); };
        EXPECT_EQ(DesktopNetworkSettingsCommand(isOnPath), c.command);
    }
}

}  // namespace
}  // namespace wayfend
