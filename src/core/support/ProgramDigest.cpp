/*
 * Checks a program file against the SHA-256 digest kept beside it. IsRunningProgramUnchanged finds
 * the path of the running file, IsProgramFileUnchanged reads the expected digest from the file
 * named after that path, and ComputeFileDigest hashes the bytes in blocks. A missing or unreadable
 * input at one of these steps ends in false.
 */
#include "core/support/ProgramDigest.h"

#include <glib.h>

#include <fstream>
#include <memory>

namespace wayfend {

namespace {
constexpr const char* kRunningProgram = "/proc/self/exe";
}  // namespace

std::string DigestPathOf(const std::string& programFile)
{
    return programFile + ".sha256";
}

std::optional<std::string> ComputeFileDigest(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    g_autoptr(GChecksum) checksum = g_checksum_new(G_CHECKSUM_SHA256);
    char buffer[65536];
    // The last block is usually short: read then fails, but gcount still tells how many bytes
    // came. A file of 70000 bytes is hashed as 65536 and then 4464.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        g_checksum_update(checksum, reinterpret_cast<const guchar*>(buffer), file.gcount());
    if (file.bad())
        return std::nullopt;
    return std::string(g_checksum_get_string(checksum));
}

bool IsProgramFileUnchanged(const std::string& programFile, const std::string& contents)
{
    std::ifstream digestFile(DigestPathOf(programFile));
    std::string expected;
    // Extraction stops at white space, so text after the digest on its line is ignored.
    if (!(digestFile >> expected))
        return false;
    std::optional<std::string> actual = ComputeFileDigest(contents.empty() ? programFile : contents);
    return actual && g_ascii_strcasecmp(actual->c_str(), expected.c_str()) == 0;
}

bool IsRunningProgramUnchanged()
{
    std::unique_ptr<gchar, decltype(&g_free)> name(g_file_read_link(kRunningProgram, nullptr), &g_free);
    // A program file removed or replaced since it started is named "... (deleted)": no digest
    // file is named after that, so it is refused.
    if (!name || !g_path_is_absolute(name.get()))
        return false;
    return IsProgramFileUnchanged(name.get(), kRunningProgram);
}

}  // namespace wayfend
