// Letter case of the ASCII letters alone, for the parts of addresses whose case never counts
// (schemes, host names, the words the guard looks for, the blank page): every other byte,
// UTF-8 sequences among them, stays as it is and compares as it is. Names that people write
// (groups and labels of the sites tree) are compared by sites/LetterCase.h instead.
#pragma once

#include <string>
#include <string_view>

namespace wayfend {

// One byte with an ASCII capital made small; any other byte as it is.
constexpr char LowerAsciiLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline void LowerAsciiInPlace(std::string& text)
{
    for (char& c : text)
        c = LowerAsciiLetter(c);
}

inline std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    LowerAsciiInPlace(lower);
    return lower;
}

// Every byte is compared, a NUL byte among them: a text cut by a NUL is not the word it begins with.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAsciiLetter(a[i]) != LowerAsciiLetter(b[i]))
            return false;
    }
    return true;
}

inline bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace wayfend
