// The installation check of the program file: the build and the installer write the file's
// SHA-256 digest beside it, and start-up refuses to run a program file that no longer matches.
#pragma once

#include <optional>
#include <string>

namespace wayfend {

// The digest file of a program file: its path followed by ".sha256".
std::string DigestPathOf(const std::string& programFile);
// The lower-case hex SHA-256 digest of the file's bytes; nothing when it cannot be read.
std::optional<std::string> ComputeFileDigest(const std::string& path);
// True when the digest file named after `programFile` exists and names the digest of the bytes
// read from `contents` (by default the program file itself).
bool IsProgramFileUnchanged(const std::string& programFile, const std::string& contents = {});
// True when the program that is running is unchanged: its own file, whatever it is called,
// against the digest file named after it. The bytes are read through /proc/self/exe, which is
// the file the kernel runs even when another file has been put at its path since it started.
bool IsRunningProgramUnchanged();

}  // namespace wayfend
