#include "core/sites/SiteTitle.h"

#include <glib.h>

#include <algorithm>

namespace wayfend {

namespace {

bool IsUtf8(std::string_view text)
{
    return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

// C0 (U+0000 to U+001F), DEL (U+007F) and C1 (U+0080 to U+009F).
bool IsControl(gunichar c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::string ReplaceInUtf8(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        const char* next = g_utf8_next_char(p);
        if (IsControl(g_utf8_get_char(p)))
            clean += ' ';
        else
            clean.append(p, static_cast<std::size_t>(next - p));
        p = next;
    }
    return clean;
}

// NUL is a control character like the others, but the UTF-8 check takes it for the end of text.
std::string WithoutNul(std::string_view text)
{
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), '\0', ' ');
    return copy;
}

}  // namespace

std::optional<std::string> CleanSiteTitle(std::string_view title)
{
    const std::string text = WithoutNul(title);
    if (!IsUtf8(text))
        return std::nullopt;
    return ReplaceInUtf8(text);
}

std::string ReplaceControlCharacters(std::string_view title)
{
    const std::string text = WithoutNul(title);
    if (IsUtf8(text))
        return ReplaceInUtf8(text);
    std::string clean(text);
    for (char& c : clean) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    return clean;
}

}  // namespace wayfend
