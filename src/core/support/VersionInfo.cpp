#include "core/support/VersionInfo.h"

#include "core/support/FileUtils.h"
#include "core/support/Translation.h"

#include <elf.h>
#include <glib.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace wayfend {

namespace {

// The program's own version table, from the project's version, description and copyright.
// The program reads it from memory; the section of its own lets the reader find the table in
// another program file, such as an earlier build's.
#define WAYFEND_STRING_BLOCK "\\StringFileInfo\\040904b0\\"
// The section name here has to equal kVersionTableSection, or the reader finds no table in the
// built file. The digits 040904b0 of the string block have to match the Translation line, since
// GetStringValue builds its query from that line.
[[gnu::used, gnu::section(".wayfend.version")]] const char kVersionTable[] =
    "\\\t" WAYFEND_VERSION "\n"
    "\\VarFileInfo\\Translation\t0409 04b0\n"
    WAYFEND_STRING_BLOCK "FileDescription\t" WAYFEND_DESCRIPTION "\n"
    WAYFEND_STRING_BLOCK "LegalCopyright\t" WAYFEND_COPYRIGHT "\n"
    WAYFEND_STRING_BLOCK "ProductVersion\t" WAYFEND_VERSION "\n";
#undef WAYFEND_STRING_BLOCK

constexpr char kQuerySeparator = '\t';
constexpr std::size_t kVersionParts = 4;
constexpr int kHexWordDigits = 4;
// Limits that keep a damaged or hostile file from making the reader allocate without bound.
constexpr std::uint64_t kMaxSections = 65536;
constexpr std::uint64_t kMaxSectionNamesSize = 1 << 20;
constexpr std::uint64_t kMaxVersionTableSize = 1 << 16;

// --- The section of a program file (ELF) ---

bool ReadAt(std::ifstream& file, std::uint64_t offset, void* target, std::uint64_t size)
{
    // A failed or short read leaves the stream in a failed state that seekg does not clear, so
    // callers give up at the first false.
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(static_cast<char*>(target), static_cast<std::streamsize>(size));
    return file && static_cast<std::uint64_t>(file.gcount()) == size;
}

// True when [offset, offset + size) lies inside the file.
bool LiesInFile(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    // Subtracting instead of adding avoids wrap-around: in a 200-byte file, offset 100 with size
    // 2^64 - 1 would sum to 99 and pass, but the size exceeds the 100 bytes left.
    return offset <= fileSize && size <= fileSize - offset;
}

template <typename Shdr>
std::optional<std::string> ReadSectionBytes(
    std::ifstream& file, std::uint64_t fileSize, const Shdr& section, std::uint64_t limit)
{
    // A NOBITS section takes no room in the file, so it has no bytes to read. The size is checked
    // before the string is allocated.
    if (section.sh_type == SHT_NOBITS || section.sh_size > limit
        || !LiesInFile(section.sh_offset, section.sh_size, fileSize))
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(section.sh_size), '\0');
    if (!ReadAt(file, section.sh_offset, bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

template <typename Ehdr, typename Shdr>
std::optional<std::string> ReadNamedSection(std::ifstream& file, std::uint64_t fileSize, std::string_view name)
{
    Ehdr header;
    // The table is read as an array of Shdr, so another entry size would misplace the entries
    // after the first.
    if (!ReadAt(file, 0, &header, sizeof header) || header.e_shoff == 0 || header.e_shentsize != sizeof(Shdr))
        return std::nullopt;
    Shdr first;
    if (!ReadAt(file, header.e_shoff, &first, sizeof first))
        return std::nullopt;
    // Files with very many sections keep the count and the names' index in the first header.
    std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    std::uint64_t namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    // The count limit comes first, which keeps count * sizeof(Shdr) from overflowing. A count of 0
    // is refused too, as any index is then at or above it, so sections[namesIndex] below stays in
    // range.
    if (count > kMaxSections || namesIndex >= count || !LiesInFile(header.e_shoff, count * sizeof(Shdr), fileSize))
        return std::nullopt;
    std::vector<Shdr> sections(static_cast<std::size_t>(count));
    if (!ReadAt(file, header.e_shoff, sections.data(), count * sizeof(Shdr)))
        return std::nullopt;
    std::optional<std::string> names = ReadSectionBytes(file, fileSize, sections[namesIndex], kMaxSectionNamesSize);
    if (!names)
        return std::nullopt;
    for (const Shdr& section : sections) {
        // sh_name is an offset into the names' bytes; a section whose offset lies outside them is
        // passed over and the search goes on.
        if (section.sh_name >= names->size())
            continue;
        // Names end with a NUL; c_str() ends the last one should the file not.
        if (std::string_view(names->c_str() + section.sh_name) == name)
            return ReadSectionBytes(file, fileSize, section, kMaxVersionTableSize);
    }
    return std::nullopt;
}

std::optional<std::string> ReadProgramSection(const std::string& path, std::string_view name)
{
    const std::uint64_t fileSize = GetFileLength(path);
    std::ifstream file(path, std::ios::binary);
    unsigned char ident[EI_NIDENT];
    if (fileSize == 0 || !file || !ReadAt(file, 0, ident, sizeof ident))
        return std::nullopt;
    if (ident[EI_MAG0] != ELFMAG0 || ident[EI_MAG1] != ELFMAG1 || ident[EI_MAG2] != ELFMAG2
        || ident[EI_MAG3] != ELFMAG3)
        return std::nullopt;
    // The headers are read as this machine lays out numbers.
    const unsigned char nativeData = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != nativeData)
        return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64)
        return ReadNamedSection<Elf64_Ehdr, Elf64_Shdr>(file, fileSize, name);
    if (ident[EI_CLASS] == ELFCLASS32)
        return ReadNamedSection<Elf32_Ehdr, Elf32_Shdr>(file, fileSize, name);
    return std::nullopt;
}

// --- Values of the table ---

bool ParseNumber(std::string_view text, int base, std::uint16_t& number)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text has to be digits of the base: from_chars takes no blank or sign for an
    // unsigned value and stops at the first other character. "70000" parses in base 10 but exceeds
    // 0xFFFF and is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return false;
    number = static_cast<std::uint16_t>(value);
    return true;
}

std::optional<ProductVersion> ParseVersion(std::string_view text)
{
    std::uint16_t parts[kVersionParts] = {};
    std::size_t count = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        if (count == kVersionParts || !ParseNumber(text.substr(0, dot), 10, parts[count]))
            return std::nullopt;
        ++count;
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    return ProductVersion{parts[0], parts[1], parts[2], parts[3]};
}

struct Translation {
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
};

// The first language and code page pair of a translation value such as "0409 04b0".
std::optional<Translation> ParseFirstTranslation(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    std::string_view codePage = text.substr(blank + 1);
    // Further pairs are cut off: "0409 04b0 0407 04b0" leaves "04b0" here.
    codePage = codePage.substr(0, codePage.find(' '));
    Translation translation;
    if (!ParseNumber(text.substr(0, blank), 16, translation.language)
        || !ParseNumber(codePage, 16, translation.codePage))
        return std::nullopt;
    return translation;
}

std::string StringQuery(const Translation& translation, std::string_view name)
{
    // Each 16-bit word prints as exactly four digits, so two words and the NUL fill the 9 bytes.
    // The digits come out in lower case, so a translation "0409 04B0" still asks for the block
    // 040904b0.
    char block[2 * kHexWordDigits + 1];
    std::snprintf(block, sizeof block, "%04x%04x", translation.language, translation.codePage);
    std::string query = "\\StringFileInfo\\";
    query.append(block).append("\\").append(name);
    return query;
}

// True when the path names the running program's own file.
bool IsOwnProgramFile(const std::string& path)
{
    if (path == kOwnProgramFile)
        return true;
    std::error_code error;
    // equivalent compares the files themselves, so a link or another spelling of the path is
    // recognised; a path that cannot be examined counts as another file.
    return std::filesystem::equivalent(path, kOwnProgramFile, error) && !error;
}

}  // namespace

bool CVersionInfo::Load(const std::string& path)
{
    if (IsOwnProgramFile(path))
        return LoadTable(std::string_view(kVersionTable, sizeof kVersionTable - 1));
    std::optional<std::string> table = ReadProgramSection(path, kVersionTableSection);
    if (!table)
        return false;
    return LoadTable(*table);
}

bool CVersionInfo::LoadTable(std::string_view table)
{
    // The section may be padded with NULs after the text.
    table = table.substr(0, table.find('\0'));
    if (table.empty())
        return false;
    // The text is copied, so the caller's buffer, such as the local string in Load, may go away
    // afterwards.
    data.emplace(table);
    return true;
}

std::optional<std::string> CVersionInfo::Query(std::string_view path) const
{
    if (!data)
        return std::nullopt;
    std::string_view rest = *data;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t tab = line.find(kQuerySeparator);
        // The part before the first tab has to match the path exactly, case included, and the
        // first such line wins; the value may itself hold tabs.
        if (tab != std::string_view::npos && line.substr(0, tab) == path)
            return std::string(line.substr(tab + 1));
    }
    return std::nullopt;
}

std::optional<ProductVersion> CVersionInfo::GetProductVersion() const
{
    std::optional<std::string> fixedInfo = Query("\\");
    if (!fixedInfo)
        return std::nullopt;
    return ParseVersion(*fixedInfo);
}

std::optional<std::string> CVersionInfo::GetStringValue(std::string_view name) const
{
    std::optional<std::string> translations = Query("\\VarFileInfo\\Translation");
    if (!translations)
        return std::nullopt;
    std::optional<Translation> first = ParseFirstTranslation(*translations);
    if (!first)
        return std::nullopt;
    return Query(StringQuery(*first, name));
}

std::string FormatAboutText(std::string_view description, const ProductVersion& version, std::string_view legal)
{
    std::string text(description);
    text += _(", Version ") + std::to_string(version.major) + "." + std::to_string(version.minor) + "."
        + std::to_string(version.build) + "." + std::to_string(version.revision);
    text += "\r\n\r\n";
    text += legal;
    return text;
}

std::string OwnProductVersionText()
{
    CVersionInfo info;
    std::optional<ProductVersion> version = info.Load(kOwnProgramFile) ? info.GetProductVersion() : std::nullopt;
    if (!version)
        return "unknown";
    return std::to_string(version->major) + "." + std::to_string(version->minor) + "." +
        std::to_string(version->build);
}

namespace {

// The version table's description, marked here for translation; the build fails when it is not
// the project's description (CMakeLists.txt), which the table holds.
constexpr const char* kOwnDescription = N_("Wayfend: a browser that shows only the websites on an allowed list");
static_assert(std::string_view(kOwnDescription) == WAYFEND_DESCRIPTION);

}  // namespace

std::string ReadAboutText(const std::string& programFile)
{
    constexpr ProductVersion kDefaultVersion{1, 0, 0, 0};
    CVersionInfo info;
    ProductVersion version = kDefaultVersion;
    std::string description;
    std::string legal;
    if (info.Load(programFile)) {
        version = info.GetProductVersion().value_or(kDefaultVersion);
        description = info.FileDescription().value_or("");
        // The About box shows the description in the user's language where it is the program's own.
        if (description == kOwnDescription)
            description = _(kOwnDescription);
        legal = info.LegalCopyright().value_or("");
    }
    return FormatAboutText(description, version, legal);
}

std::string GetActiveComputerName()
{
    // GLib reads it once per process and never fails: "localhost" where the system has none.
    return g_get_host_name();
}

}  // namespace wayfend
