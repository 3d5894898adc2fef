// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <string_view>

namespace wayfend::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, without a trailing "/".
    const std::string& Path() const { return m_path; }
    // The path of `name` inside the folder.
    std::string File(std::string_view name) const;
    // Writes bytes into `name` and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;

private:
    std::string m_path;
};

std::string ReadBytes(const std::string& path);

}  // namespace wayfend::test
