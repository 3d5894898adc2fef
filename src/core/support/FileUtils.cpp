#include "core/support/FileUtils.h"

#include "core/support/Process.h"
#include "core/support/Translation.h"

#include <fcntl.h>
#include <glib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (g_resourceFolder.empty())
        g_resourceFolder = GetProgramPath("tools");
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

bool CheckRequiredFiles(const std::vector<std::string>& entries, std::string& message)
{
    message = _("The following required files are missing:\n\n");
    bool complete = true;
    for (const std::string& entry : entries) {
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
