#include "core/guard/GuardText.h"

#include <glib.h>

#include <algorithm>

namespace wayfend::guard {

LowerText::LowerText(std::string_view text)
    : m_size(text.size())
{
    if (text.size() > m_short.size()) {
        m_long = ToLowerAscii(text);
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        m_short[i] = LowerAsciiLetter(text[i]);
}

namespace {

bool IsTabOrLineBreak(char c)
{
    return c == '\t' || c == '\n' || c == '\r';
}

// The URL without the blanks and control characters before it, which the engine's parser drops.
std::string_view WithoutLeadingBlanks(std::string_view url)
{
    std::size_t start = 0;
    while (start < url.size() && static_cast<unsigned char>(url[start]) <= ' ')
        ++start;
    return url.substr(start);
}

// The length of the URL's scheme and its ":" when the scheme is the one given (in any case,
// tabs and line breaks inside passed over, as the parser drops them), else 0.
std::size_t SchemeLength(std::string_view url, std::string_view scheme)
{
    std::size_t matched = 0;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (IsTabOrLineBreak(url[i]))
            continue;
        if (matched == scheme.size())
            return url[i] == ':' ? i + 1 : 0;
        if (LowerAsciiLetter(url[i]) != scheme[matched])
            return 0;
        ++matched;
    }
    return 0;
}

// The scheme and the authority of a URL: up to its ":", and on past a "//" and the host, port
// and user that follow up to the next "/", "\", "?" or "#". Empty for a text without a scheme.
std::string_view SchemeAndAuthority(std::string_view url)
{
    std::size_t colon = 0;
    auto isSchemeChar = [](char c) { return g_ascii_isalnum(c) || c == '+' || c == '-' || c == '.'; };
    while (colon < url.size() && isSchemeChar(url[colon]))
        ++colon;
    if (colon == 0 || colon == url.size() || url[colon] != ':' || !g_ascii_isalpha(url[0]))
        return {};
    std::size_t end = colon + 1;
    if (url.substr(end, 2) == "//")
        end = std::min(url.find_first_of("/\\?#", end + 2), url.size());
    return url.substr(0, end);
}

}  // namespace

bool IsSameUrl(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return false;
    std::string_view prefixA = SchemeAndAuthority(a);
    std::string_view prefixB = SchemeAndAuthority(b);
    return EqualsIgnoreCase(prefixA, prefixB) && a.substr(prefixA.size()) == b.substr(prefixB.size());
}

bool IsScriptLink(std::string_view url)
{
    return SchemeLength(WithoutLeadingBlanks(url), kJavaScriptScheme) != 0;
}

bool IsFileUrl(std::string_view url)
{
    return SchemeLength(WithoutLeadingBlanks(url), "file") != 0;
}

bool IsPageMadeFile(std::string_view url)
{
    url = WithoutLeadingBlanks(url);
    return SchemeLength(url, "blob") != 0 || SchemeLength(url, "data") != 0;
}

bool IsPopupAttempt(const GuardContext& context, std::string_view url, std::string_view lower)
{
    return IsScriptLink(url) || (context.wordRules == WordRules::On && Contains(lower, kJava));
}

bool IsSearchEngine(const GuardContext& context, std::string_view lower)
{
    return context.wordRules == WordRules::On && Contains(lower, kGoogle);
}

bool IsPageWrittenDocument(std::string_view url)
{
    url = WithoutLeadingBlanks(url);
    std::size_t scheme = SchemeLength(url, "about");
    if (scheme == 0)
        return false;
    std::string_view rest = url.substr(scheme);
    for (std::string_view path : {std::string_view("blank"), std::string_view("srcdoc")}) {
        if (!rest.starts_with(path))
            continue;
        std::string_view after = rest.substr(path.size());
        // The plain about:blank is the blank page, allowed on its own; with a query or a fragment
        // it is still the empty document a script fills.
        if (path == "blank" ? !after.empty() && (after[0] == '?' || after[0] == '#')
                            : after.empty() || after[0] == '?' || after[0] == '#')
            return true;
    }
    return false;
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
    std::size_t webAddress = ToLowerAscii(url).find(kHttp);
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
