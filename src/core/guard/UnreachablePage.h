// The page the browser view shows in place of a website it cannot reach: the website's name,
// one sentence for the user, and the engine's reason in small type. The page links nowhere,
// loads nothing and runs nothing, so it is no way off the list.
#pragma once

#include "core/sites/Admission.h"

#include <string>
#include <string_view>

namespace wayfend {

class CSitesList;

inline constexpr std::string_view kUnreachableSentence = "This website cannot be reached right now.";

// The name the user knows the website by: the title of the listed website with this very
// address, else of the first one with the address's host key (another page of the site), else
// the address's host; the address itself when it has no host. Host keys are read with the
// file-URL preference given.
std::string UnreachableSiteName(const CSitesList* list, FileUrls fileUrls, std::string_view url);

// The page as HTML. The name and the reason are text, never markup, whatever they hold; bytes
// that are not UTF-8 are shown as replacement characters.
std::string UnreachablePageHtml(std::string_view siteName, std::string_view reason);

}  // namespace wayfend
