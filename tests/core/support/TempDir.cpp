/*
 * Makes a uniquely named folder on construction, hands out paths and files inside it, and deletes
 * the whole tree on destruction.
 */
#include "tests/core/support/TempDir.h"

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wayfend::test {

TempDir::TempDir()
{
    g_autofree gchar* path = g_dir_make_tmp("wayfend-test-XXXXXX", nullptr);
    if (!path)
        throw std::runtime_error("cannot make a temporary folder");
    // Set only after success, so the destructor never runs on an empty path.
    m_path = path;
}

TempDir::~TempDir()
{
    // Both calls report through this code instead of throwing out of a destructor.
    std::error_code ignored;
    // Gives the owner access again, in case a test took it away, because removal must list the
    // folder.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::File(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const
{
    std::string path = File(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace wayfend::test
