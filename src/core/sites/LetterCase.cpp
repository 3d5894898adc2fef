#include "core/sites/LetterCase.h"

#include "core/support/AsciiCase.h"

#include <glib.h>

#include <algorithm>
#include <clocale>
#include <cstring>

namespace wayfend {

namespace {

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsUtf8(std::string_view text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// The lower case of a letter whose lower case leads back to it by the simple upper or title
// case mapping; every other character stands for itself. The Kelvin sign lowers to "k", but
// "k" raises to "K": they are different letters, not two cases of one.
gunichar CasePartnerKey(gunichar c)
{
    const gunichar lower = g_unichar_tolower(c);
    if (lower != c && (g_unichar_toupper(lower) == c || g_unichar_totitle(lower) == c))
        return lower;
    return c;
}

std::string Utf8LetterCaseKey(std::string_view text)
{
    std::string key;
    key.reserve(text.size());
    for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
        gchar encoded[6];
        const gint length = g_unichar_to_utf8(CasePartnerKey(g_utf8_get_char(p)), encoded);
        key.append(encoded, static_cast<std::size_t>(length));
    }
    return key;
}

}  // namespace

std::string LetterCaseKey(std::string_view text)
{
    if (IsAscii(text) || !IsUtf8(text))
        return ToLowerAscii(text);
    return Utf8LetterCaseKey(text);
}

namespace {

// The C locale sorts by code point, which the letter-case key's bytes already give; GLib would
// convert each text to ASCII first and put every other text after all of them.
bool CollatesByCodePoint()
{
    const char* collate = std::setlocale(LC_COLLATE, nullptr);
    return !collate || std::strcmp(collate, "C") == 0 || std::strcmp(collate, "POSIX") == 0;
}

}  // namespace

std::string CollationSortKey(std::string_view text)
{
    std::string key = LetterCaseKey(text);
    if (!IsUtf8(key) || CollatesByCodePoint())
        return key;
    g_autofree gchar* collated = g_utf8_collate_key(key.data(), static_cast<gssize>(key.size()));
    return collated ? std::string(collated) : key;
}

bool EqualIgnoringLetterCase(std::string_view a, std::string_view b)
{
    if (IsAscii(a) && IsAscii(b))
        return EqualsIgnoreCase(a, b);
    return LetterCaseKey(a) == LetterCaseKey(b);
}

bool BeginsWithIgnoringLetterCase(std::string_view text, std::string_view prefix)
{
    // Both sides take the same form: keys of characters when both are text, else ASCII lower
    // case of the bytes.
    if (IsUtf8(text) && IsUtf8(prefix))
        return Utf8LetterCaseKey(text).starts_with(Utf8LetterCaseKey(prefix));
    return ToLowerAscii(text).starts_with(ToLowerAscii(prefix));
}

}  // namespace wayfend
