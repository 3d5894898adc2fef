// Comparing names of groups and labels of the sites tree while ignoring letter case, and only
// letter case: "News" and "NEWS" are one group, while "Straße" and "STRASSE", or the Kelvin
// sign and "k", are different names. Full Unicode case folding would merge those, so that
// deleting one group would delete the websites of the other.
#pragma once

#include <string>
#include <string_view>

namespace wayfend {

// The text with every letter that has a case partner in its lower case, character by
// character (simple case mapping): two texts have the same key exactly when they differ only
// in letter case. A character is replaced only by a lower case that maps back to it, so
// characters that merely look alike in one case (the Kelvin sign, the dotted capital I, the
// long s) keep their own identity. Bytes that are not UTF-8 text are compared as they are,
// ASCII letters in lower case. Keys sort like the lower-cased texts.
std::string LetterCaseKey(std::string_view text);

bool EqualIgnoringLetterCase(std::string_view a, std::string_view b);

// The key by which the sites tree and the group list sort a label: its letter-case key as the
// user's language sorts it (GLib's collation key for the locale's LC_COLLATE), so that "Éco"
// stands before "zebra" in French and "Äpfel" beside "Apfel" in German. Texts that differ only
// in letter case get the same key and keep the order they were inserted in. In the C locale, and
// for bytes that are not UTF-8 text, the letter-case key itself is the sort key (code point
// order). Keys are compared as byte strings.
std::string CollationSortKey(std::string_view text);

// True when the text begins with the prefix, letter case ignored on both sides (an empty
// prefix begins every text).
bool BeginsWithIgnoringLetterCase(std::string_view text, std::string_view prefix);

}  // namespace wayfend
