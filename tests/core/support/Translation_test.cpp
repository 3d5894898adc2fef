#include "core/support/Translation.h"

#include <gtest/gtest.h>

namespace wayfend {
namespace {

// The values go where the pattern names them, so a translation may order them as its language does.
TEST(FormatText, PutsEachValueWhereThePatternNamesIt)
{
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    const Case cases[] = {
        {"The group %1 contains %2 websites.", {"'A'", "3"}, "The group 'A' contains 3 websites."},
        {"%2 websites in %1", {"'A'", "3"}, "3 websites in 'A'"},
        {"%1 and %1 again", {"x"}, "x and x again"},
        // A value that holds a marker is not read again.
        {"%1 then %2", {"%2", "b"}, "%2 then b"},
        // Markers without a value, "%%", a "%" at the end and other "%" stay as text.
        {"%3 of %1", {"a"}, "%3 of a"},
        {"100%% sure, 50%", {}, "100% sure, 50%"},
        {"%d and %s", {"a"}, "%d and %s"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.pattern, c.values), c.expected) << c.pattern;
}

}  // namespace
}  // namespace wayfend
