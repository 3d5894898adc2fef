// File and path utilities: the program and resource folders, file tests, folder texts, the
// required-files check and starting another program.
//
// Paths are Linux paths: "/" separates folders, and a folder text of the program ends with "/".
#pragma once

// The reads and saves of the settings file and the sites list.
#include "core/support/FileSave.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayfend {

// The longest path the platform accepts, terminator included.
inline constexpr std::size_t kMaxPathLength = 4096;
// The longest command line RunProgram starts, terminator included.
inline constexpr std::size_t kMaxCommandLine = 1024;

inline constexpr char kPathSeparator = '/';

// The folder of a program folder that holds its resources: settings file, sites list, pages.
inline constexpr const char* kResourceFolderName = "1033";

// The folders a program works from. The running program's come from its own file; wayfendctl
// and the tests may name another program folder.
struct ProgramFolders {
    // The program folder, with a trailing "/".
    std::string program;
    // The resource folder, without one.
    std::string resources;

    // The program folder followed directly by `name`.
    std::string ProgramPath(std::string_view name = {}) const;
    // The resource folder, then "/" and `name` when `name` is not empty.
    std::string ResourcePath(std::string_view name = {}) const;
};

// The folders of the program folder given (a trailing "/" is added when missing): its
// resources lie in its kResourceFolderName.
ProgramFolders FoldersOfProgram(std::string_view programFolder);
// The folders of the running program: its program folder is the folder of the program file,
// read once.
const ProgramFolders& RunningProgramFolders();

// The running program's ProgramPath and ResourcePath.
std::string GetProgramPath(std::string_view name = {});
std::string GetResourcePath(std::string_view name = {});

// True when the file system knows the path (a folder counts too).
bool FileExists(const std::string& path);
// True when the path names a regular file, a symbolic link followed. A folder, named pipe,
// device or socket is not one. The file is not opened, so the test never blocks.
bool IsRegularFile(const std::string& path);
// Size in bytes; 0 when the file cannot be opened or is not a regular file.
std::uint64_t GetFileLength(const std::string& path);
// Everything up to and including the last "/", without that "/" when dropLast is set.
std::string GetFolderOfPath(std::string_view path, bool dropLast);
// Appends "/" to a folder text that is not empty, not too long and does not end with one.
void AppendBackslash(std::string& folder);

// Whether a save could change the file: it opens for writing (the first thing a save asks of
// it), or it is not there yet and its folder may be written. Nothing is changed or created.
bool MayWriteFile(const std::string& path);
// The name of the account that owns the file ("root"), its number when the account has no
// name; nothing when the file is not there.
std::optional<std::string> FileOwnerName(const std::string& path);

// Fills `message` with the heading and every entry of the required files (names in the
// resource folder, as the settings give them) whose file is missing; true when none is.
bool CheckRequiredFiles(std::string_view resourceFolder, const std::vector<std::string>& entries, std::string& message);

enum class WaitForExit { No, Yes };
// Starts the command line as a new process: split into arguments as a shell would, PATH
// searched, no shell run. True when the process started.
bool RunProgram(const std::string& commandLine, WaitForExit wait);

}  // namespace wayfend
