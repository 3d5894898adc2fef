// Names that differ only in letter case are one name; names that differ in anything more are
// two, even where Unicode case folding would make them one. Groups, the tree's order and the
// search by the beginning of a label all follow the same rule.
#include "core/sites/LetterCase.h"
#include "core/sites/SiteTree.h"
#include "core/sites/SitesList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wayfend {
namespace {

// Characters that one case folding or case mapping sends to the same place as another.
#define SHARP_S "\xC3\x9F"            // ß
#define CAPITAL_SHARP_S "\xE1\xBA\x9E" // ẞ
#define KELVIN "\xE2\x84\xAA"         // the Kelvin sign, folded to "k"
#define OHM "\xE2\x84\xA6"            // the Ohm sign, folded to omega
#define DOTTED_I "\xC4\xB0"           // İ, lowered to "i"
#define DOTLESS_I "\xC4\xB1"          // ı, raised to "I"
#define LONG_S "\xC5\xBF"             // ſ, raised to "S"
#define MICRO "\xC2\xB5"              // µ, raised to capital mu

TEST(LetterCase, OnlyLetterCaseIsIgnored)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        // ASCII
        {"News", "nEWS", true},
        {"News", "News ", false},
        {"", "", true},
        {"A1_b", "a1_B", true},
        // Latin, Greek, Cyrillic letters and their capitals
        {"St\xC3\xA4" "dte", "ST\xC3\x84" "DTE", true},                                          // Städte
        {"St\xC3\xA4" "dte", "Stadte", false},
        {"\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "\xCE\x95\xCE\x9B\xCE\x9B\xCE\x86\xCE\x94\xCE\x91", true}, // ελλάδα
        {"\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0", true},                          // мир / МИР
        {"\xC7\x85" "ungla", "\xC7\x84" "UNGLA", true},  // the title case digraph Dž and its capital
        // More than letter case: a letter becomes two, or a look-alike takes its place
        {"Stra" SHARP_S "e", "STRASSE", false},
        {"Stra" SHARP_S "e", "Strasse", false},
        {"Stra" SHARP_S "e", "STRA" CAPITAL_SHARP_S "E", false},
        {KELVIN, "k", false},
        {KELVIN, "K", false},
        {OHM, "\xCF\x89", false},
        {DOTTED_I "stanbul", "istanbul", false},
        {DOTLESS_I, "i", false},
        {LONG_S, "s", false},
        {MICRO, "\xCE\xBC", false},
        {"\xCF\x82", "\xCF\x83", false},  // final and medial sigma
        // Bytes that are not UTF-8: only ASCII letters have a case
        {"Caf\xE9", "CAF\xE9", true},
        {"Caf\xE9", "Caf\xC9", false},
        {"Caf\xC3\xA9", "Caf\xE9", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualIgnoringLetterCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(GroupNamesEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(GroupNamesEqual(c.b, c.a), c.equal) << c.b << " / " << c.a;
        EXPECT_EQ(LetterCaseKey(c.a) == LetterCaseKey(c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(LetterCase, BeginsWith)
{
    struct Case {
        const char* text;
        const char* prefix;
        bool expected;
    };
    const Case cases[] = {
        {"\xC3\x89" "cole", "\xC3\xA9" "co", true},
        {"\xD0\x9C\xD0\xB8\xD1\x80", "\xD0\xBC\xD0\x98", true},
        {"Stra" SHARP_S "e", "STRAS", false},
        {KELVIN "elvin", "k", false},
        {"Kelvin", KELVIN, false},
        {"Caf\xE9 noir", "CAF\xE9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BeginsWithIgnoringLetterCase(c.text, c.prefix), c.expected) << c.text << " / " << c.prefix;
}

struct LoadedList {
    explicit LoadedList(const std::string& lines) { list.LoadDecodedText(lines); }
    CSitesList list;
};

const std::string kLookAlikeGroups = "Stra" SHARP_S "e\tOne\thttps://one.example/\r\n"
                                     "Strasse\tTwo\thttps://two.example/\r\n"
                                     "STRASSE\tThree\thttps://three.example/\r\n"
                                     KELVIN "\tFour\thttps://four.example/\r\n"
                                     "k\tFive\thttps://five.example/\r\n";

TEST(LetterCase, LookAlikeGroupsStaySeparateInTheListAndTheTree)
{
    LoadedList loaded(kLookAlikeGroups);
    EXPECT_EQ(loaded.list.CountInGroup("Stra" SHARP_S "e"), 1);
    EXPECT_EQ(loaded.list.CountInGroup("strasse"), 2);
    EXPECT_EQ(loaded.list.CountInGroup("K"), 1);

    const SiteTree tree = BuildSiteTree(loaded.list, SiteTreeOptions{});
    std::vector<std::string> groups;
    for (const SiteTreeItem& group : tree.root.children)
        groups.push_back(group.label);
    EXPECT_EQ(groups, (std::vector<std::string>{"k", "Strasse", "Stra" SHARP_S "e", KELVIN}));

    // Deleting one group leaves the websites of its look-alikes.
    ASSERT_EQ(loaded.list.DeleteGroup("Stra" SHARP_S "e"), 1);
    ASSERT_EQ(loaded.list.DeleteGroup(KELVIN), 1);
    std::vector<std::string> titles;
    for (const auto& [id, site] : loaded.list.Sites())
        titles.push_back(site.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Two", "Three", "Five"}));
}

}  // namespace
}  // namespace wayfend
