// Version information of a program file, the About text made from it, and the computer's name.
//
// The build compiles a version table into the program: a section of the program file named
// kVersionTableSection, holding the project's version, description and copyright. The table is
// text, one value a line, each line a query path, a tab and the value:
//   "\"                                         the product version, "major.minor[.build[.revision]]"
//   "\VarFileInfo\Translation"                  language and code page words in hex, "0409 04b0"
//   "\StringFileInfo\<language><codepage>\Name" a string value, the block named "%04x%04x"
// CVersionInfo reads the table of any program file that carries one and looks values up by
// those query paths; for the running program's own file it takes the table compiled into it,
// without reading the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

inline constexpr const char* kVersionTableSection = ".wayfend.version";
// The running program's own file.
inline constexpr const char* kOwnProgramFile = "/proc/self/exe";

struct ProductVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    std::uint16_t revision = 0;
    bool operator==(const ProductVersion&) const = default;
};

class CVersionInfo {
public:
    CVersionInfo() = default;
    virtual ~CVersionInfo() = default;

    // Reads the version table of the program file; false when it has none.
    bool Load(const std::string& path);
    // Takes a table's text as it lies in a program file; false when it is empty.
    bool LoadTable(std::string_view table);

    // Nothing when no table is loaded or it names no valid product version.
    std::optional<ProductVersion> GetProductVersion() const;
    // The string value of the first translation's block; nothing when there is no table, no
    // translation or no such value.
    std::optional<std::string> GetStringValue(std::string_view name) const;

    std::optional<std::string> CompanyName() const { return GetStringValue("CompanyName"); }
    std::optional<std::string> FileDescription() const { return GetStringValue("FileDescription"); }
    std::optional<std::string> LegalCopyright() const { return GetStringValue("LegalCopyright"); }
    std::optional<std::string> SpecialBuild() const { return GetStringValue("SpecialBuild"); }
    std::optional<std::string> Comments() const { return GetStringValue("Comments"); }

private:
    std::optional<std::string> Query(std::string_view path) const;

    std::optional<std::string> data;
};

// "%s, Version %d.%d.%d.%d\r\n\r\n%s" with the description, the version and the legal notice.
std::string FormatAboutText(std::string_view description, const ProductVersion& version, std::string_view legal);

// The running program's product version as "major.minor.build", or "unknown" without a table.
std::string OwnProductVersionText();

// The About text of a program file. Without a version table: an empty description, version
// 1.0.0.0 and an empty legal notice.
std::string ReadAboutText(const std::string& programFile);

// The computer's host name, as GLib reads it.
std::string GetActiveComputerName();

}  // namespace wayfend
