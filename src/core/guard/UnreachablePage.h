// The pages the browser view shows in place of a website it cannot reach, or whose page the
// engine ended (past its memory limit, or a crash): the website's name, what happened, for the
// user, and the engine's reason in small type or the way on. The pages link nowhere, load
// nothing and run nothing, so they are no way off the list.
#pragma once

#include "core/sites/Admission.h"

#include <string>
#include "core/support/TextMark.h"

#include <string_view>

namespace wayfend {

class CSitesList;

// The sentences of the program's own pages, in English; the pages show them in the user's language.

inline constexpr std::string_view kUnreachableSentence = N_("This website cannot be reached right now.");
inline constexpr std::string_view kEndedByMemorySentence =
    N_("This page took too much of the computer's memory and was closed.");
inline constexpr std::string_view kEndedByCrashSentence = N_("This page stopped working and was closed.");
inline constexpr std::string_view kEndedWayOnSentence =
    N_("Choose Refresh to open it again, or choose another website from the list.");

// Why the engine ended the page on screen.
enum class PageEnd { MemoryLimit, Crash };

// The name the user knows the website by: the title of the listed website with this very
// address, else of the first one with the address's host key (another page of the site), else
// the address's host; the address itself when it has no host. Host keys are read with the
// file-URL preference given.
std::string UnreachableSiteName(const CSitesList* list, FileUrls fileUrls, std::string_view url);

// The page as HTML. The name and the reason are text, never markup, whatever they hold; bytes
// that are not UTF-8 are shown as replacement characters.
std::string UnreachablePageHtml(std::string_view siteName, std::string_view reason);

// The page shown where the engine ended the page of the website, by the same rules.
std::string EndedPageHtml(std::string_view siteName, PageEnd end);

}  // namespace wayfend
