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

// The folder of the program file, with a trailing "/"; empty when the link cannot be read.
std::string FolderOfRunningProgram()
{
    g_autofree gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
    if (!exe)
        return {};
    return GetFolderOfPath(exe, /*dropLast=*/false);
}

}  // namespace

std::string ProgramFolders::ProgramPath(std::string_view name) const
{
    return program + std::string(name);
}

std::string ProgramFolders::ResourcePath(std::string_view name) const
{
    std::string path = resources;
    if (!name.empty()) {
        path += kPathSeparator;
        path += name;
    }
    return path;
}

ProgramFolders FoldersOfProgram(std::string_view programFolder)
{
    ProgramFolders folders;
    folders.program.assign(programFolder);
    AppendBackslash(folders.program);
    folders.resources = folders.ProgramPath(kResourceFolderName);
    return folders;
}

const ProgramFolders& RunningProgramFolders()
{
    static const ProgramFolders folders = FoldersOfProgram(FolderOfRunningProgram());
    return folders;
}

std::string GetProgramPath(std::string_view name)
{
    return RunningProgramFolders().ProgramPath(name);
}

std::string GetResourcePath(std::string_view name)
{
    return RunningProgramFolders().ResourcePath(name);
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

bool CheckRequiredFiles(std::string_view resourceFolder, const std::vector<std::string>& entries, std::string& message)
{
    const ProgramFolders folders{.program = {}, .resources = std::string(resourceFolder)};
    message = _("The following required files are missing:\n\n");
    bool complete = true;
    for (const std::string& entry : entries) {
        if (!FileExists(folders.ResourcePath(entry))) {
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
