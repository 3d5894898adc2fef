// A website's title as the sites list keeps it: UTF-8 text, every letter of every language kept,
// and no control character (the C0 controls with tab, CR and LF among them, DEL and the C1
// controls), each of which becomes a space. A tab or a line end would split the website's line
// of the file; the other controls show as nothing or as boxes. The website dialog and
// `wayfendctl sites import` clean titles alike, so a list gets the same bytes by either.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// The title with every control character replaced by a space; nothing when it is not UTF-8
// text.
std::optional<std::string> CleanSiteTitle(std::string_view title);

// The same for text that may not be UTF-8: every control character that can be told (in bytes
// that are not UTF-8, those below 32 and 127) becomes a space, all else stays as it is.
std::string ReplaceControlCharacters(std::string_view text);

}  // namespace wayfend
