// Folder sharing against the real Samba of this machine: the program folder is shared as the
// Network Settings dialog shares it, through the real share tool, and a guest on another
// computer (smbclient over SMB on 127.0.0.1) reads the sites list and the settings file but
// cannot write, replace, rename or delete anything in the folder; the folder's owner can.
//
// The test runs its own smbd on loopback, on a port it picks, with a configuration and state
// folders of its own (its user shares among them), so the machine's Samba and its shares are
// never touched. The share tool on PATH is a two-line wrapper that gives `net` that
// configuration. Where Samba is missing or smbd cannot run here, the test is skipped, saying why.
#include "tests/core/support/TempDir.h"
#include "core/support/FolderShare.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <gio/gio.h>
#include <glib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wayfend {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;

constexpr auto kServerStartTimeout = std::chrono::seconds(20);

// A program on PATH, or in the system's own folder of daemons, which a user's PATH may lack.
std::string FindProgram(const char* name)
{
    std::unique_ptr<gchar, decltype(&g_free)> path(g_find_program_in_path(name), &g_free);
    if (path)
        return path.get();
    const std::string daemon = std::string("/usr/sbin/") + name;
    return g_file_test(daemon.c_str(), G_FILE_TEST_IS_EXECUTABLE) ? daemon : "";
}

// A port on 127.0.0.1 that nobody listens on now; the server takes it a moment later.
std::optional<int> FreeLoopbackPort()
{
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return std::nullopt;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::optional<int> port;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

bool AcceptsConnections(int port)
{
    int client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (client < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return connected;
}

struct CommandRun {
    bool started = false;
    int exitStatus = -1;
    std::string output;
};

CommandRun RunCommand(const std::vector<std::string>& command, const std::string& folder)
{
    std::vector<gchar*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    argv.push_back(nullptr);
    gchar* out = nullptr;
    gint status = 0;
    CommandRun run;
    run.started = g_spawn_sync(folder.c_str(), argv.data(), nullptr, G_SPAWN_STDERR_TO_DEV_NULL, nullptr, nullptr,
        &out, nullptr, &status, nullptr);
    if (out) {
        run.output = out;
        g_free(out);
    }
    run.exitStatus = run.started && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every file and folder under the root with its bytes (folders with none): what a write, a
// replacement, a rename or a removal would change.
std::map<std::string, std::string> Snapshot(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        entries[name] = entry.is_regular_file() ? ReadBytes(entry.path().string()) : "<folder>";
    }
    return entries;
}

class SambaShareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string smbd = FindProgram("smbd");
        m_net = FindProgram("net");
        m_smbclient = FindProgram("smbclient");
        if (smbd.empty() || m_net.empty() || m_smbclient.empty())
            GTEST_SKIP() << "Samba is not installed (Debian packages samba, samba-common-bin, smbclient)";
        // smbd serves every session as its own account, and Samba takes user shares only from
        // a folder owned by root.
        if (::geteuid() != 0)
            GTEST_SKIP() << "smbd cannot run here: it needs root to serve a guest session";
        std::optional<int> port = FreeLoopbackPort();
        if (!port)
            GTEST_SKIP() << "no free port on 127.0.0.1 for smbd";
        m_port = *port;

        // The guest reaches the program folder as the unprivileged guest account.
        fs::permissions(m_dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
        for (const char* folder : {"state", "private", "lock", "cache", "pid", "ncalrpc", "binddns", "client"})
            fs::create_directory(m_dir.File(folder));
        const std::string usershares = m_dir.File("usershares");
        fs::create_directory(usershares);
        fs::permissions(usershares, fs::perms::owner_all | fs::perms::group_all | fs::perms::sticky_bit);
        m_config = m_dir.Write("smb.conf", Configuration());

        // The share code finds the share tool on PATH, as in the program.
        const std::string tools = m_dir.File("tools");
        fs::create_directory(tools);
        const std::string wrapper = m_dir.Write("tools/net", "#!/bin/sh\nexec '" + m_net + "' --configfile='"
            + m_config + "' \"$@\"\n");
        fs::permissions(wrapper, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        ::setenv("PATH", (tools + ":" + m_savedPath).c_str(), 1);
        m_pathChanged = true;

        const std::string configOption = "--configfile=" + m_config;
        const gchar* argv[] = {smbd.c_str(), "--foreground", configOption.c_str(), nullptr};
        GError* error = nullptr;
        m_server = g_subprocess_newv(argv,
            static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_SILENCE),
            &error);
        if (!m_server) {
            std::string reason = error ? error->message : "unknown";
            g_clear_error(&error);
            GTEST_SKIP() << "smbd cannot start: " << reason;
        }
        const auto deadline = std::chrono::steady_clock::now() + kServerStartTimeout;
        while (!AcceptsConnections(m_port)) {
            if (std::chrono::steady_clock::now() > deadline || g_subprocess_get_identifier(m_server) == nullptr)
                GTEST_SKIP() << "smbd did not start listening on 127.0.0.1:" << m_port
                             << "; its log: " << ReadBytes(m_dir.File("log.smbd"));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    void TearDown() override
    {
        // The share goes with the server; the test's state folders go with its folder.
        if (m_pathChanged) {
            RunCommand({m_dir.File("tools/net"), "usershare", "delete", kShareName}, m_dir.Path());
            ::setenv("PATH", m_savedPath.c_str(), 1);
        }
        if (m_server) {
            g_subprocess_send_signal(m_server, SIGTERM);
            g_subprocess_wait(m_server, nullptr, nullptr);
            g_object_unref(m_server);
        }
    }

    std::string Configuration() const
    {
        const std::string& d = m_dir.Path();
        return "[global]\n"
               "server role = standalone server\n"
               "smb ports = " + std::to_string(m_port) + "\n"
               "interfaces = 127.0.0.1\n"
               "bind interfaces only = yes\n"
               "disable netbios = yes\n"
               "map to guest = bad user\n"
               "guest account = nobody\n"
               "usershare path = " + d + "/usershares\n"
               "usershare max shares = 10\n"
               "usershare allow guests = yes\n"
               "usershare owner only = yes\n"
               "state directory = " + d + "/state\n"
               "private dir = " + d + "/private\n"
               "lock directory = " + d + "/lock\n"
               "cache directory = " + d + "/cache\n"
               "pid directory = " + d + "/pid\n"
               "ncalrpc dir = " + d + "/ncalrpc\n"
               "binddns dir = " + d + "/binddns\n"
               "log file = " + d + "/log.%m\n"
               "load printers = no\n"
               "printcap name = /dev/null\n"
               "disable spoolss = yes\n";
    }

    // One smbclient command as a guest of the share, from the client's own folder.
    CommandRun AsGuest(const std::string& command) const
    {
        return RunCommand({m_smbclient, std::string("//127.0.0.1/") + kShareName, "--port", std::to_string(m_port),
                              "--no-pass", "--configfile=" + m_config, "--command", command},
            m_dir.File("client"));
    }

    // A program folder as the build lays it out, every file and folder writable for everyone:
    // only the share's access list stands between a guest and the files.
    std::string MakeProgramFolder() const
    {
        const std::string folder = m_dir.File("program");
        fs::create_directories(folder + "/1033/html");
        m_dir.Write("program/wayfend", "the program");
        m_dir.Write("program/wayfend.sha256", "digest\n");
        m_dir.Write("program/1033/Wayfend.ini", "scrambled settings");
        m_dir.Write("program/1033/wayfend.wfd", "scrambled sites list");
        m_dir.Write("program/1033/html/welcome.htm", "<title>Welcome</title>");
        fs::permissions(folder, fs::perms::all);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all
                                                                : fs::perms::all & ~(fs::perms::owner_exec
                                                                      | fs::perms::group_exec | fs::perms::others_exec));
        return folder;
    }

    TempDir m_dir;
    std::string m_net;
    std::string m_smbclient;
    std::string m_config;
    int m_port = 0;
    std::string m_savedPath;
    bool m_pathChanged = false;
    GSubprocess* m_server = nullptr;
};

TEST_F(SambaShareTest, GuestsReadTheProgramFolderAndChangeNothingInIt)
{
    const std::string folder = MakeProgramFolder();
    m_dir.Write("client/replacement", "a sites list of someone else's");

    // The dialog's share request: shared once, then the name is taken.
    ASSERT_FALSE(IsFolderShared(folder));
    CNetShare share;
    ASSERT_TRUE(share.Add(folder, kShareName, "", ShareAccess::EveryoneReadsOwnerChanges)) << share.ErrorText();
    EXPECT_TRUE(IsFolderShared(folder));
    CNetShare again;
    EXPECT_FALSE(again.Add(folder, kShareName, "", ShareAccess::EveryoneReadsOwnerChanges));
    EXPECT_EQ(again.LastError(), share_error::kShareNameInUse);

    // A guest reads the two files every kiosk of the lab needs.
    for (const char* file : {"1033/wayfend.wfd", "1033/Wayfend.ini"}) {
        const std::string copy = m_dir.File("client/copy");
        fs::remove(copy);
        const CommandRun run = AsGuest(std::string("get ") + file + " copy");
        EXPECT_EQ(ReadBytes(copy), ReadBytes(folder + "/" + file)) << file << ": " << run.output;
    }

    // And changes nothing: smbclient's exit status does not always tell (a refused delete exits
    // 0), so the folder itself is compared, and the server must have said no.
    const std::map<std::string, std::string> before = Snapshot(folder);
    const char* changes[] = {
        "put replacement new-file",
        "put replacement 1033/wayfend.wfd",
        "put replacement 1033/Wayfend.ini",
        "put replacement wayfend",
        "del wayfend",
        "del 1033/wayfend.wfd",
        "del 1033/Wayfend.ini",
        "rename wayfend moved",
        "rename 1033/wayfend.wfd 1033/old.wfd",
        "mkdir new-folder",
        "deltree 1033",
        "setmode 1033/wayfend.wfd +r",
    };
    for (const char* change : changes) {
        const CommandRun run = AsGuest(change);
        EXPECT_TRUE(run.started) << change;
        EXPECT_NE(run.output.find("NT_STATUS_"), std::string::npos) << change << ": " << run.output;
        EXPECT_EQ(Snapshot(folder), before) << change << ": " << run.output;
    }

    // The account that owns the folder, signed in, may change it: the share is not simply
    // read-only. Its Samba password lives in the test's own password database.
    const std::string owner = g_get_user_name();
    const CommandRun added = RunCommand(
        {"/bin/sh", "-c", "printf 'owner-secret\\nowner-secret\\n' | smbpasswd -c \"$0\" -s -a \"$1\"", m_config, owner},
        m_dir.Path());
    ASSERT_EQ(added.exitStatus, 0) << added.output;
    const CommandRun write = RunCommand({m_smbclient, std::string("//127.0.0.1/") + kShareName, "--port",
                                            std::to_string(m_port), "--user", owner + "%owner-secret",
                                            "--configfile=" + m_config, "--command", "put replacement new-file"},
        m_dir.File("client"));
    EXPECT_EQ(ReadBytes(folder + "/new-file"), "a sites list of someone else's") << write.output;
}

}  // namespace
}  // namespace wayfend
