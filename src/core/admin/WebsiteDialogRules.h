// The rules of the website dialog and the two group dialogs, apart from their windows: entry
// limits, when OK is enabled, what OK hands back, and the title cleaning that the capture of
// a page uses as well.
//
// Entries hold UTF-8 text, while the sites list keeps bytes in fields of fixed width; every
// text read from an entry is therefore cut by bytes, at a character boundary.
#pragma once

#include "core/admin/AdminMode.h"
#include "core/support/TextMark.h"

#include <string>
#include <string_view>
#include <vector>

namespace wayfend {

// Entry limits: a title and a url one below their field's widest text, a group its field's.
inline constexpr std::size_t kMaxTitleEntry = 98;
inline constexpr std::size_t kMaxUrlEntry = 254;
inline constexpr std::size_t kMaxGroupEntry = 29;
// A new group needs at least 2 characters, a new name for an existing group at least 3.
inline constexpr std::size_t kMinNewGroupName = 2;
inline constexpr std::size_t kMinRenamedGroupName = 3;

inline constexpr const char* kCompleteTheData = N_("Complete the data before choosing OK.");
inline constexpr const char* kGroupHoldsLineBreak =
    N_("The group name cannot contain a tab or a line break. Choose another group, or add one with a name on one line.");
inline constexpr const char* kRenamedGroupHoldsLineBreak =
    N_("The group name cannot contain a tab or a line break. Type the new name on one line.");
inline constexpr const char* kTitleNotText =
    N_("The title is not valid UTF-8 text (its unreadable characters are shown as \xEF\xBF\xBD). Type the title again "
       "before choosing OK.");
inline constexpr const char* kUrlHoldsLineBreak =
    N_("The website address cannot contain a tab or a line break. Correct the address before choosing OK.");

enum class WebsiteDialogMode { Add, Change, Delete };

// What the website dialog exchanges with its caller.
struct WebsiteDialogData {
    std::string group;
    std::string title;
    std::string url;
};

// Help topics of the website dialog, by mode.
int WebsiteDialogHelpContext(WebsiteDialogMode mode);
// The dialog's caption, by mode.
const char* WebsiteDialogCaption(WebsiteDialogMode mode);

// A title fit for the tree and the file: cut to at most 98 bytes without splitting a
// character, then every control character becomes a space (sites/SiteTitle.h); every other
// character, accented and non-Latin letters included, stays. Bytes that are not UTF-8 text are
// kept for the dialog's OK to refuse.
std::string SanitizeTitle(std::string_view title);

// A group name or url as typed, cut to `maxBytes` bytes without splitting a character. Tabs and
// line ends stay, for OK to refuse them.
std::string EntryFieldText(std::string_view typed, std::size_t maxBytes);

// The text cut to at most `maxBytes` bytes; a UTF-8 text is cut before a character that does
// not fit whole.
std::string CutToByteLimit(std::string_view text, std::size_t maxBytes);

// OK is enabled while a group is selected and neither entry is empty. The dialog asks only at
// opening, on a selection change and after "Add New Group ..."; typing does not.
bool IsWebsiteOkEnabled(bool groupSelected, std::string_view title, std::string_view url);

// OK of the website dialog in add and change mode: fills the data from the entries (and the
// group from the list's selection when it is empty). It stays open with kTitleNotText for a
// title that is not UTF-8 text (bytes of an older file the administrator did not retype), with
// kGroupHoldsLineBreak or kUrlHoldsLineBreak when the group or the url holds a tab or a line
// end, and with
// kCompleteTheData when a field would be empty in the file (fields read back without trailing
// blanks); otherwise the title is cleaned and the dialog closes with OK. In delete mode it
// closes at once.
struct WebsiteOkStep {
    DialogEnd end = DialogEnd::StayOpen;
    std::string message;
};
WebsiteOkStep WebsiteDialogOk(WebsiteDialogMode mode, WebsiteDialogData& data, std::string_view titleEntry,
    std::string_view urlEntry, std::string_view selectedGroup);

// The Add New Website Group dialog's OK: enabled from 2 characters, and never for a name that
// begins with the sites list's comment mark ";" (the file would read its websites as comments).
bool IsNewGroupOkEnabled(std::string_view name);
// The Rename a Website Group dialog's OK: enabled from 3 characters, and never for a name of
// white space only, which would be empty once trimmed (an empty group cannot be stored), nor
// for a name that begins with ";". A name with a tab or a line end is refused on OK, with its
// message (CSitesEditor::RenameGroup), rather than by a button that only stays grey.
bool IsRenameGroupOkEnabled(std::string_view name);

// The text without white space at either end.
std::string TrimWhiteSpace(std::string_view text);

// The group list: sorted as the tree sorts its groups (ignoring letter case, in the user's
// language). Where a new entry goes among `entries`.
std::size_t SortedGroupPosition(const std::vector<std::string>& entries, std::string_view name);
// The index of the first entry that begins with the text, ignoring case; -1 when none does.
int FindEntryStartingWith(const std::vector<std::string>& entries, std::string_view text);

}  // namespace wayfend
