// Fuzz target of the sites list file. The input is taken twice: as one line handed to the line
// rules, and as the decoded text of a whole sites list file, loaded with its host index and its
// group names compared. What was loaded is then written out the way a save writes it and read
// back.
#include "tests/fuzz/FuzzCheck.h"
#include "core/settings/Scrambler.h"
#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wayfend {
namespace {

using fuzz::Require;

// No field holds a separator, nor the placeholder that the field copy turns back into "0".
constexpr std::string_view kSeparators("\t\r\n", 3);
constexpr std::string_view kPlaceholder("\x01", 1);
// A line of a file ends at every line end, and its text at a NUL.
constexpr std::string_view kNeverInFileLine("\r\n\0", 3);
constexpr std::string_view kNeverInFileField("\t\r\n\x01\0", 5);

void CheckFieldSizes(const SiteRecord& site)
{
    Require(!site.group.empty() && site.group.size() < kGroupSize, "group of 1 to 29 characters");
    Require(!site.title.empty() && site.title.size() < kTitleSize, "title of 1 to 99 characters");
    Require(!site.url.empty() && site.url.size() < kUrlSize, "url of 1 to 255 characters");
    Require(!fuzz::EndsWithBlank(site.group) && !fuzz::EndsWithBlank(site.title) && !fuzz::EndsWithBlank(site.url),
        "no trailing blank in a field");
}

void CheckOneLine(std::string_view line)
{
    SiteRecord site;
    if (ParseSiteLine(line, site) != SiteLine::Taken) {
        Require(site.group.empty() && site.title.empty() && site.url.empty(), "a line not taken fills nothing");
        return;
    }
    Require(site.id == 0, "the line rules leave the id alone");
    CheckFieldSizes(site);
    Require(!fuzz::HasAnyOf(site.group, "\t") && !fuzz::HasAnyOf(site.title, "\t")
            && !fuzz::HasAnyOf(site.url, kSeparators),
        "no field runs over its separator");
    Require(!fuzz::HasAnyOf(site.group + site.title + site.url, kPlaceholder), "no placeholder in a field");
}

void CheckLoadedList(const CSitesList& list, int taken)
{
    Require(list.IsLoaded() == (taken > 0 ? 1 : 0), "loaded exactly when a line was taken");
    Require(static_cast<int>(list.Sites().size()) == taken && list.LastLoadedId() == taken,
        "every line taken is one website");
    int expectedId = 1;
    for (const auto& [id, site] : list.Sites()) {
        Require(id == expectedId++ && site.id == id, "websites numbered 1, 2, ... in file order");
        CheckFieldSizes(site);
        Require(!fuzz::HasAnyOf(site.group, kNeverInFileField) && !fuzz::HasAnyOf(site.title, kNeverInFileField)
                && !fuzz::HasAnyOf(site.url, kNeverInFileField),
            "no separator, NUL or placeholder in a field");
    }
    // Group names come from the file in any bytes; each matches itself, and a match of two
    // neighbours holds both ways.
    const SiteRecord* previous = nullptr;
    for (const auto& [id, site] : list.Sites()) {
        Require(GroupNamesEqual(site.group, site.group), "a group name matches itself");
        if (previous)
            Require(GroupNamesEqual(site.group, previous->group) == GroupNamesEqual(previous->group, site.group),
                "group names match both ways");
        previous = &site;
    }
    for (const std::string& key : list.HostIndex())
        Require(!key.empty() && key.size() < kHostKeySize, "index keys of 1 to 255 characters");
}

// The decoded text a save writes for the list.
std::string SavedText(const CSitesList& list)
{
    std::string text;
    for (const auto& [id, site] : list.Sites()) {
        AppendField(text, site.group, FieldEnd::Tab);
        AppendField(text, site.title, FieldEnd::Tab);
        AppendField(text, site.url, FieldEnd::LineEnd);
    }
    return text;
}

// What a save writes, scrambled onto the disk and unscrambled again, loads as the same list.
void CheckSavedListReadsBack(const CSitesList& list)
{
    std::string bytes = SavedText(list);
    ScrambleText(bytes);
    UnscrambleText(bytes);
    CSitesList reread;
    reread.LoadDecodedText(bytes);
    Require(reread.Sites().size() == list.Sites().size(), "every saved website is read back");
    for (auto it = list.Sites().begin(), back = reread.Sites().begin(); it != list.Sites().end(); ++it, ++back) {
        const SiteRecord& site = it->second;
        Require(back->first == it->first && back->second.group == site.group && back->second.title == site.title
                && back->second.url == site.url,
            "a saved website reads back as it was");
    }
    Require(reread.HostIndex() == list.HostIndex(), "a saved list admits what it admitted");
}

void CheckWholeFile(std::string_view text)
{
    CSitesList list;
    int taken = 0;
    list.LoadDecodedText(text, [&](std::string_view line, SiteLine verdict) {
        Require(!fuzz::HasAnyOf(line, kNeverInFileLine), "lines are split at line ends and cut at NULs");
        // A run of line ends is one line end; only a line that begins with a NUL has no text.
        const auto start = static_cast<std::size_t>(line.data() - text.data());
        Require(!line.empty() || text[start] == '\0', "no empty line between line ends");
        if (verdict == SiteLine::Taken)
            ++taken;
    });
    CheckLoadedList(list, taken);
    CheckSavedListReadsBack(list);
}

}  // namespace
}  // namespace wayfend

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = wayfend::fuzz::AsText(data, size);
    wayfend::CheckOneLine(input);
    wayfend::CheckWholeFile(input);
    return 0;
}
