// A folder for a benchmark's files, made from a mkdtemp pattern and removed when the program
// ends, and the one each benchmark program shares.
#pragma once

#include <glib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace wayfend::bench {

class BenchFolder {
public:
    // The pattern ends in XXXXXX; its folder decides the file system the files are written to.
    explicit BenchFolder(std::string pattern)
    {
        if (g_mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace wayfend::bench
