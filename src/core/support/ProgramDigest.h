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
// True when the digest file exists and names the program file's current digest.
bool IsProgramFileUnchanged(const std::string& programFile);

}  // namespace wayfend
