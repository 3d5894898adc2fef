#include "support/FileUtils.h"

#include "settings/SettingsAccess.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

#include <cstdio>
#include <memory>

namespace wayfend {

namespace {

std::string g_programFolder;
std::string g_resourceFolder;

void EnsureProgramFolder()
{
    if (!g_programFolder.empty())
        return;
    gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
    if (!exe)
        return;
    std::string path(exe);
    g_free(exe);
    std::size_t slash = path.rfind(kPathSeparator);
    if (slash != std::string::npos)
        g_programFolder = path.substr(0, slash + 1);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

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

std::uint64_t GetFileLength(const std::string& path)
{
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return 0;
    struct stat info;
    if (::fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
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
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    std::string bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return std::nullopt;
    return bytes;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    GError* error = nullptr;
    gboolean written = g_file_set_contents_full(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()),
        static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0666,
        &error);
    g_clear_error(&error);
    return written;
}

bool CheckRequiredFiles(std::string& message)
{
    message = "The following required files are missing:\n\n";
    bool complete = true;
    for (int k = 1; k < 999; ++k) {
        gchar* key = g_strdup_printf("File%02d", k);
        std::string entry = GetSettingString("RequiredFiles", key, "");
        g_free(key);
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
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(commandLine.c_str(), nullptr, &argv, nullptr))
        return false;
    GError* error = nullptr;
    GPid pid = 0;
    auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
    gboolean started = g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, &pid, &error);
    g_strfreev(argv);
    g_clear_error(&error);
    if (!started)
        return false;
    if (wait == WaitForExit::Yes) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        // Nobody waits for it; let GLib reap it so it never lingers as a zombie.
        g_child_watch_add(pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
    }
    g_spawn_close_pid(pid);
    return true;
}

}  // namespace wayfend
