// File and path utilities: the program and resource folders, file tests, folder texts, the
// required-files check and starting another program.
//
// Paths are Linux paths: "/" separates folders, and a folder text of the program ends with "/".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// The longest path the platform accepts, terminator included.
inline constexpr std::size_t kMaxPathLength = 4096;
// The longest command line RunProgram starts, terminator included.
inline constexpr std::size_t kMaxCommandLine = 1024;

inline constexpr char kPathSeparator = '/';

// The program folder (with a trailing "/") followed directly by `name`.
std::string GetProgramPath(std::string_view name = {});
// Sets the program folder in place of the folder of the running program file. For tools and
// tests that work on a program folder other than their own.
void SetProgramFolder(std::string_view folder);

void SetResourceFolder(std::string_view path);
// The resource folder, then "/" and `name` when `name` is not empty.
std::string GetResourcePath(std::string_view name = {});
// Forgets the program and resource folders, as at the start of a run.
void ResetProgramFolders();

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

// Files are read only when they are regular files: a named pipe, device, socket or folder at
// the path counts as an unreadable file, and is never opened in a way that could block.

// Reads exactly `size` bytes of the file; nothing when it cannot be opened or fewer arrive.
std::optional<std::string> ReadFileBytes(const std::string& path, std::uint64_t size);

// A whole file's bytes, or why it could not be read ("Permission denied", "a named pipe, not a
// file").
struct FileRead {
    std::optional<std::string> bytes;
    std::string error;
};
FileRead ReadRegularFile(const std::string& path);

// Replaces the file's content and keeps what was set on the file:
// - a file the user may not open for writing is not replaced (the save fails);
// - a symbolic link is followed, under the system's rules for following links, and the file it
//   names is replaced (or made, for a link to a file not there yet);
// - the content is written to a temporary file in the same folder, flushed and renamed over the
//   old file, which gets the old file's mode and, where the process may set them, its owner
//   and group; a failed write leaves the old file whole;
// - a file in a folder the user may not write, and a file with several hard links, is written
//   in place and flushed (room for the new content is reserved first).
// False on failure, with errno telling why.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);
// Whether a save could change the file: it opens for writing (the first thing a save asks of
// it), or it is not there yet and its folder may be written. Nothing is changed or created.
bool MayWriteFile(const std::string& path);
// The name of the account that owns the file ("root"), its number when the account has no
// name; nothing when the file is not there.
std::optional<std::string> FileOwnerName(const std::string& path);
// "a named pipe, not a file" and the like when the path names something other than a regular
// file; nothing when it names a regular file or nothing at all.
const char* DescribeSpecialFile(const std::string& path);
// Removes the temporary files that interrupted saves of `path` left beside it. A temporary file
// that a save still writes is locked and stays.
void RemoveStaleSaveFiles(const std::string& path);
// The path with symbolic links followed, one after the other, to the name they end at (which
// need not exist).
std::string FollowSymbolicLinks(const std::string& path);

// Fills `message` with the heading and every missing required file of section "RequiredFiles";
// true when none is missing.
bool CheckRequiredFiles(std::string& message);

enum class WaitForExit { No, Yes };
// Starts the command line as a new process: split into arguments as a shell would, PATH
// searched, no shell run. True when the process started.
bool RunProgram(const std::string& commandLine, WaitForExit wait);

}  // namespace wayfend
