#include "core/admin/WebsiteDialogRules.h"

#include "core/sites/SitesList.h"
#include "core/support/Translation.h"

#include "core/settings/Scrambler.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/LetterCase.h"
#include "core/sites/SiteTitle.h"

#include <glib.h>

#include <algorithm>

namespace wayfend {

namespace {

constexpr int kAddHelpContext = 136;
constexpr int kChangeHelpContext = 1136;
constexpr int kDeleteHelpContext = 2136;

bool IsValidUtf8(std::string_view text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// A field as the sites list file reads it back: without trailing blanks.
bool EmptyInFile(std::string field)
{
    TrimTrailingSpaces(field);
    return field.empty();
}

}  // namespace

int WebsiteDialogHelpContext(WebsiteDialogMode mode)
{
    switch (mode) {
    case WebsiteDialogMode::Change:
        return kChangeHelpContext;
    case WebsiteDialogMode::Delete:
        return kDeleteHelpContext;
    case WebsiteDialogMode::Add:
        break;
    }
    return kAddHelpContext;
}

const char* WebsiteDialogCaption(WebsiteDialogMode mode)
{
    switch (mode) {
    case WebsiteDialogMode::Change:
        return _("Change Website Information");
    case WebsiteDialogMode::Delete:
        return _("Delete Website");
    case WebsiteDialogMode::Add:
        break;
    }
    return _("Add Website to List");
}

std::string SanitizeTitle(std::string_view title)
{
    return ReplaceControlCharacters(CutToByteLimit(title, kMaxTitleEntry));
}

std::string CutToByteLimit(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t end = maxBytes;
    if (IsValidUtf8(text)) {
        // Step back over continuation bytes to the start of the character that does not fit.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
    }
    return std::string(text.substr(0, end));
}

std::string EntryFieldText(std::string_view typed, std::size_t maxBytes)
{
    return CutToByteLimit(typed, maxBytes);
}

bool IsWebsiteOkEnabled(bool groupSelected, std::string_view title, std::string_view url)
{
    return groupSelected && !title.empty() && !url.empty();
}

WebsiteOkStep WebsiteDialogOk(WebsiteDialogMode mode, WebsiteDialogData& data, std::string_view titleEntry,
    std::string_view urlEntry, std::string_view selectedGroup)
{
    WebsiteOkStep step;
    if (mode == WebsiteDialogMode::Delete) {
        step.end = DialogEnd::Ok;  // nothing is read or tested
        return step;
    }
    data.title = CutToByteLimit(titleEntry, kMaxTitleEntry);
    data.url = EntryFieldText(urlEntry, kMaxUrlEntry);
    if (data.group.empty())
        data.group = std::string(selectedGroup);
    if (!IsValidUtf8(data.title)) {
        step.message = kTitleNotText;
        return step;
    }
    // A tab or a line end would split the website's line of the sites list file: the rest of
    // the text would be read as further fields or as a website of its own. The text is refused
    // as it stands, never changed behind the administrator's back.
    if (HoldsTabOrLineBreak(data.group)) {
        step.message = kGroupHoldsLineBreak;
        return step;
    }
    if (HoldsTabOrLineBreak(data.url)) {
        step.message = kUrlHoldsLineBreak;
        return step;
    }
    // A field of blanks only would be empty once the list is read back, and the website lost.
    const std::string title = SanitizeTitle(data.title);
    if (EmptyInFile(data.group) || EmptyInFile(title) || EmptyInFile(data.url)) {
        step.message = kCompleteTheData;
        return step;
    }
    data.title = title;
    step.end = DialogEnd::Ok;
    return step;
}

namespace {
// A line of the sites list file that begins with the comment mark is a comment: a group named
// so would lose its websites at the next reload.
bool IsStorableGroupName(std::string_view name)
{
    return TrimWhiteSpace(name).rfind(kSitesCommentMark, 0) != 0;
}
}  // namespace

bool IsNewGroupOkEnabled(std::string_view name)
{
    return EntryLength(name) >= kMinNewGroupName && IsStorableGroupName(name);
}

bool IsRenameGroupOkEnabled(std::string_view name)
{
    return EntryLength(name) >= kMinRenamedGroupName && !TrimWhiteSpace(name).empty() && IsStorableGroupName(name);
}

std::string TrimWhiteSpace(std::string_view text)
{
    auto isSpace = [](char c) { return g_ascii_isspace(c) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::size_t SortedGroupPosition(const std::vector<std::string>& entries, std::string_view name)
{
    // The entries are in this order already: a binary search makes few keys, each a collation.
    const std::string key = CollationSortKey(name);
    auto it = std::upper_bound(entries.begin(), entries.end(), key,
        [](const std::string& nameKey, const std::string& entry) { return nameKey < CollationSortKey(entry); });
    return static_cast<std::size_t>(it - entries.begin());
}

int FindEntryStartingWith(const std::vector<std::string>& entries, std::string_view text)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (BeginsWithIgnoringLetterCase(entries[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace wayfend
