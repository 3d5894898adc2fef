#include "support/ProgramDigest.h"

#include <glib.h>

#include <fstream>
#include <memory>

namespace wayfend {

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
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        g_checksum_update(checksum, reinterpret_cast<const guchar*>(buffer), file.gcount());
    if (file.bad())
        return std::nullopt;
    return std::string(g_checksum_get_string(checksum));
}

bool IsProgramFileUnchanged(const std::string& programFile)
{
    std::ifstream digestFile(DigestPathOf(programFile));
    std::string expected;
    if (!(digestFile >> expected))
        return false;
    std::optional<std::string> actual = ComputeFileDigest(programFile);
    return actual && g_ascii_strcasecmp(actual->c_str(), expected.c_str()) == 0;
}

}  // namespace wayfend
