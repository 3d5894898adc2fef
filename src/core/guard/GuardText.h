// The words the navigation guard looks for in a URL and the text tests built on them: lower
// case, substring tests, the download words of the last suffix, the web address inside a
// script link, and the texts of the guard's log entries.
//
// The words are matched as substrings of the lower-cased URL, wherever they stand. They are
// blunt on purpose: a URL that merely mentions "java" or "google" is refused with the real
// thing, which keeps the rules simple enough to predict from the URL alone. The administrator
// may turn those two word rules off (a school that lists Google Classroom or www.java.com):
// such URLs are then judged by the list like any other. What a URL is
// (a script link, a frame the page writes) is told by its scheme alone, as the engine tells it:
// a word elsewhere in the URL must never lift a URL past admission.
//
// The guard matches its words without regard to case, but admission, the navigations it starts,
// the address box and the log get the URL as it came: the folders of local files keep their
// letter case, and /home/Pupil is not /home/pupil.
#pragma once

#include "core/guard/GuardContext.h"
#include "core/support/AsciiCase.h"
#include "core/support/PageTargets.h"

#include <array>
#include <string>
#include <string_view>

namespace wayfend::guard {

using wayfend::kAboutBlank;
// The engine's own page for a cancelled navigation.
inline constexpr std::string_view kNavCancel = "navcancl";
// Program and archive downloads, looked for in the suffix after the last ".".
inline constexpr std::string_view kExeWord = "exe";
inline constexpr std::string_view kZipWord = "zip";
inline constexpr std::string_view kMailTo = "mailto";
// The scheme of script links.
inline constexpr std::string_view kJavaScriptScheme = "javascript";
// Scripts that mail or message the page to somebody.
inline constexpr std::string_view kMailThis = "emthis";
inline constexpr std::string_view kMessageThis = "imthis";
inline constexpr std::string_view kBookmark = "bookmark";
inline constexpr std::string_view kPrint = "print";
// A web address inside a script link.
inline constexpr std::string_view kHttp = "http:";
// In administrator mode a script link that writes a page or opens a window is not followed.
inline constexpr std::string_view kDocumentWriteHtml = "document.write('<html>";
inline constexpr std::string_view kWindowOpen = "window.open";
// Any other URL that mentions it is taken for a popup attempt.
inline constexpr std::string_view kJava = "java";
// A search engine would lead anywhere, so it is refused even when listed.
inline constexpr std::string_view kGoogle = "google";
inline constexpr char kApostrophe = '\'';

using wayfend::EqualsIgnoreCase;
using wayfend::ToLowerAscii;

// The ASCII lower case of a text, held without a heap allocation when it is as short as most
// URLs are: the guard lowers every URL it judges.
class LowerText {
public:
    explicit LowerText(std::string_view text);
    LowerText(const LowerText&) = delete;
    LowerText& operator=(const LowerText&) = delete;

    std::string_view View() const { return m_long.empty() ? std::string_view(m_short.data(), m_size) : m_long; }
    operator std::string_view() const { return View(); }

private:
    std::array<char, 256> m_short;
    std::string m_long;
    std::size_t m_size = 0;
};
// Whether two URLs name the same page: the scheme and the authority (host, port, user) are
// compared without regard to case, as the engine reads them; the path and everything after it
// with case, as the server or the file system reads it. An empty URL names no page.
bool IsSameUrl(std::string_view a, std::string_view b);
inline bool Contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

// Whether the engine would run the URL as a script: its scheme is javascript, in any letter
// case, once the blanks and control characters before it and the tabs and line breaks in it
// are taken away, as the engine's URL parser takes them away.
bool IsScriptLink(std::string_view url);

// The popup test: a script link (which reaches it only when no other script rule decided), or,
// while the word rules are on, any URL that mentions "java". `lower` is the URL lower-cased.
bool IsPopupAttempt(const GuardContext& context, std::string_view url, std::string_view lower);
// The search-engine test: while the word rules are on, any URL that mentions "google".
bool IsSearchEngine(const GuardContext& context, std::string_view lower);

// Whether the URL is a local file's (its scheme is file, in any letter case).
bool IsFileUrl(std::string_view url);
// Whether the URL names a file the page made itself (its scheme is blob or data): what a page's
// save button, such as the PDF viewer's, hands the engine to save.
bool IsPageMadeFile(std::string_view url);

// Whether the URL names a document that the page writes itself rather than one loaded from
// anywhere: an about:srcdoc frame, or an about:blank one with a query or fragment (which a
// script fills, as it fills a plain about:blank frame). Such a frame shows what the page it
// belongs to put there.
bool IsPageWrittenDocument(std::string_view url);

// How many of "exe" and "zip" the suffix from the URL's last "." on holds (0, 1 or 2),
// matched with case; 0 when there is no "." or it stands first.
int CountDownloadWords(std::string_view url);

// Whether a script target is cut at its first apostrophe (the browser view cuts it; the HTML
// view keeps everything up to the last one).
enum class ApostropheCut { AtFirst, None };

enum class ScriptTargetKind {
    NoWebAddress,         // no "http:", or it opens the URL
    NoClosingApostrophe,  // no apostrophe after the "http:"
    Found,
};

struct ScriptTarget {
    ScriptTargetKind kind = ScriptTargetKind::NoWebAddress;
    std::string url;  // when found: from the first "http:" up to the last apostrophe, as written
};

// The web address of a script link such as javascript:openwin('http://example.com/a.htm','w').
// "http:" is found in any letter case; the address keeps the letter case of the link.
ScriptTarget FindScriptTarget(std::string_view url, ApostropheCut cut);

// "Popup blocked on page:\r\n\t%s\r\nAttempted url:\r\n\t%s" with the page and the URL.
std::string PopupLogText(std::string_view location, std::string_view url);
// "Navigate error, attempted url:\r\n\t%s" with the URL.
std::string NavigateErrorLogText(std::string_view url);

}  // namespace wayfend::guard
