#include "guard/GuardText.h"

#include <glib.h>

namespace wayfend::guard {

std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = g_ascii_tolower(c);
    return lower;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (g_ascii_tolower(a[i]) != g_ascii_tolower(b[i]))
            return false;
    }
    return true;
}

int CountDownloadWords(std::string_view url)
{
    std::size_t lastDot = url.rfind('.');
    if (lastDot == std::string_view::npos || lastDot == 0)
        return 0;
    // For a URL ending in setup.exe?x=1 the suffix is .exe?x=1.
    std::string_view suffix = url.substr(lastDot);
    return (Contains(suffix, kExeWord) ? 1 : 0) + (Contains(suffix, kZipWord) ? 1 : 0);
}

ScriptTarget FindScriptTarget(std::string_view url, ApostropheCut cut)
{
    ScriptTarget found;
    std::size_t webAddress = url.find(kHttp);
    if (webAddress == std::string_view::npos || webAddress == 0)
        return found;
    std::size_t lastApostrophe = url.rfind(kApostrophe);
    if (lastApostrophe == std::string_view::npos || lastApostrophe <= webAddress) {
        found.kind = ScriptTargetKind::NoClosingApostrophe;
        return found;
    }
    found.kind = ScriptTargetKind::Found;
    found.url.assign(url.substr(webAddress, lastApostrophe - webAddress));
    if (cut == ApostropheCut::AtFirst) {
        // javascript:openwin('http://example.com/a.htm','w','x') gives http://example.com/a.htm.
        std::size_t firstApostrophe = found.url.find(kApostrophe);
        if (firstApostrophe != std::string::npos)
            found.url.resize(firstApostrophe);
    }
    return found;
}

std::string PopupLogText(std::string_view location, std::string_view url)
{
    std::string text = "Popup blocked on page:\r\n\t";
    text.append(location).append("\r\nAttempted url:\r\n\t").append(url);
    return text;
}

std::string NavigateErrorLogText(std::string_view url)
{
    std::string text = "Navigate error, attempted url:\r\n\t";
    text.append(url);
    return text;
}

}  // namespace wayfend::guard
