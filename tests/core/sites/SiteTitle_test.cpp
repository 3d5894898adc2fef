// Website titles as the list keeps them: letters of every language stay, control characters
// become spaces, and a title that is not UTF-8 text is told apart.
#include "core/sites/SiteTitle.h"

#include <gtest/gtest.h>

namespace wayfend {
namespace {

TEST(SiteTitle, ControlCharactersBecomeSpacesAndLettersStay)
{
    struct Case {
        std::string title;
        std::optional<std::string> clean;
    };
    const Case cases[] = {
        {"Kids News", "Kids News"},
        {"\xc3\x9c" "ber uns", "\xc3\x9c" "ber uns"},
        {"\xd0\x9d\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8", "\xd0\x9d\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8"},
        {"\xe6\x96\xb0\xe9\x97\xbb \xf0\x9f\x93\xb0", "\xe6\x96\xb0\xe9\x97\xbb \xf0\x9f\x93\xb0"},  // CJK and an emoji
        {"a\tb\rc\nd", "a b c d"},
        {std::string("\x01\x1f\x7f", 3), "   "},
        {"C1 \xc2\x80 to \xc2\x9f", "C1   to  "},
        {"\xc2\xa0\xc2\xa0", "\xc2\xa0\xc2\xa0"},  // U+00A0 follows the C1 controls and is none
        {std::string("a\0b", 3), "a b"},
        {"", ""},
        {"Caf\xe9", std::nullopt},
        {"\xc3", std::nullopt},
        {"\xed\xa0\x80", std::nullopt},  // an encoded surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanSiteTitle(c.title), c.clean) << c.title;
    // Bytes that are not UTF-8: only the controls that can be told are replaced.
    EXPECT_EQ(ReplaceControlCharacters("Caf\xe9\t\x85"), "Caf\xe9 \x85");
}

}  // namespace
}  // namespace wayfend
