/*
 * Gives the commands one way to report errors, read input, pick options out of their arguments and
 * load what admission needs. Taking an option shortens the caller's argument list, so what is left
 * over at the end is the command's own operands. Loading fills the settings first and the sites
 * list after them, and a failure on the way is printed at once, leaving the caller only an exit
 * code to return.
 */
#include "cli/CliCommon.h"

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"
#include "core/support/FileUtils.h"
#include "core/support/Translation.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <iterator>
#include <sstream>

namespace wayfend::cli {

int Fail(const std::string& text)
{
    std::cerr << "wayfendctl: " << text << "\n";
    return kExitUsage;
}

int FailToRead(const std::string& what, const std::string& path, const std::string& reason)
{
    // The word for what was read is translated here, so callers pass it untranslated, marked with
    // N_.
    return Fail(FormatText(_("cannot read %1 %2: %3"), {_(what.c_str()), path, reason}));
}

int FailToWrite(const std::string& path, const std::string& reason)
{
    const char* special = DescribeSpecialFile(path);
    // Fail is used for its message only; its exit code 2 is dropped in favour of 1.
    Fail(FormatText(_("cannot write %1: %2"), {path, special ? std::string(special) : reason}));
    return kExitNegative;
}

FileRead ReadPlainInput(const std::string& path)
{
    FileRead result;
    // O_NOCTTY keeps a terminal device given as the path from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = g_strerror(errno);
        return result;
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // The reason is taken before close, which may change errno. Bytes read so far are dropped,
        // so a failed read never passes for a short file.
        if (n < 0) {
            // A folder opens, and its first read says what it is.
            result.error = g_strerror(errno);
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.bytes = std::move(bytes);
    return result;
}

std::string ReadStandardInput()
{
    std::ostringstream bytes;
    bytes << std::cin.rdbuf();
    return bytes.str();
}

std::optional<std::string> TakeOption(Args& args, const std::string& name, bool& missing)
{
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end())
        return std::nullopt;
    if (std::next(it) == args.end()) {
        missing = true;
        args.erase(it);
        return std::nullopt;
    }
    // The next argument is the value whatever it looks like: "--sites --admin" takes "--admin" as
    // the file name. It is copied before erase invalidates the iterator.
    std::string value = *std::next(it);
    args.erase(it, std::next(it, 2));
    return value;
}

bool TakeFlag(Args& args, const std::string& name)
{
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end())
        return false;
    args.erase(it);
    return true;
}

bool LoadAdmissionFiles(const std::optional<std::string>& programFolder,
    const std::optional<std::string>& sitesFile, AdmissionFiles& files)
{
    if (sitesFile) {
        // An empty settings store: every setting has its default.
        const ProgramFolders& own = RunningProgramFolders();
        files.folders = ProgramFolders{.program = own.program, .resources = own.ProgramPath("tools")};
        files.settings = ReadAppSettings(files.store, files.folders.resources);
        // Set after ReadAppSettings, whose result replaces the whole settings object.
        files.settings.sitesFilePath = *sitesFile;
    } else {
        files.folders = programFolder ? FoldersOfProgram(*programFolder) : RunningProgramFolders();
        const std::string settingsPath = files.folders.ResourcePath(kSettingsFileName);
        files.store.Load(settingsPath);
        if (!files.store.ReadProblem().empty()) {
            FailToRead(N_("settings file"), settingsPath, files.store.ReadProblem());
            return false;
        }
        files.settings = ReadAppSettings(files.store, files.folders.resources);
    }
    // A readable file without a valid line gives an empty list, which refuses everything.
    files.list.Load(files.settings.sitesFilePath);
    if (!files.list.ReadProblem().empty()) {
        FailToRead(N_("sites list"), files.settings.sitesFilePath, files.list.ReadProblem());
        return false;
    }
    return true;
}

}  // namespace wayfend::cli
