// The website and group dialogs' rules: title cleaning, byte limits of the entries, when OK
// is enabled, what OK hands back, and the sorted group list.
#include "core/admin/WebsiteDialogRules.h"
#include "tests/core/support/TestLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wayfend {
namespace {

// Titles: cut to at most 98 bytes at a character boundary; every control character (C0, DEL,
// C1) becomes a space; letters of every language stay.
TEST(WebsiteDialogRules, SanitizeTitle)
{
    struct Case {
        std::string title;
        std::string expected;
    };
    const Case cases[] = {
        {"Kids News", "Kids News"},
        {"Tab\there", "Tab here"},
        {"Line\r\nend", "Line  end"},
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"\xc3\x9c" "ber uns", "\xc3\x9c" "ber uns"},                    // Über uns
        {"\xd0\x9d\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8", "\xd0\x9d\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8"},  // Новости
        {std::string("del\x7f", 4), "del "},
        {std::string("nul\0in", 6), "nul in"},
        {"next\xc2\x85line", "next line"},                               // C1: NEXT LINE
        {"no\xc2\xa0" "break", "no\xc2\xa0" "break"},                           // NO-BREAK SPACE is no control
        {"Caf\xe9 \x01", "Caf\xe9  "},                                     // not UTF-8: kept for OK to refuse
        {"~ and space", "~ and space"},
        {std::string(120, 'x'), std::string(98, 'x')},
        {std::string(98, 'y'), std::string(98, 'y')},
        {std::string(97, 'y') + "\xc3\xa9", std::string(97, 'y')},        // "é" does not fit whole
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SanitizeTitle(c.title), c.expected) << c.title;
}

// A title that is not UTF-8 text (bytes of an older file, not retyped) is refused with its
// message; the dialog stays open.
TEST(WebsiteDialogRules, WebsiteOkRefusesATitleThatIsNotText)
{
    for (const std::string title : {"Caf\xe9", "\xc3", "ok \xff\xfe"}) {
        WebsiteDialogData data{"News", "", ""};
        const WebsiteOkStep step = WebsiteDialogOk(WebsiteDialogMode::Change, data, title, "http://news.example/", "News");
        EXPECT_EQ(step.end, DialogEnd::StayOpen) << title;
        EXPECT_EQ(step.message, kTitleNotText) << title;
    }
}

// Entries are cut by bytes without splitting a UTF-8 character; tabs and line ends stay for OK
// to refuse.
TEST(WebsiteDialogRules, EntryFieldText)
{
    struct Case {
        std::string typed;
        std::size_t maxBytes;
        std::string expected;
    };
    const Case cases[] = {
        {"News", 29, "News"},
        {"a\tb\rc\nd", 29, "a\tb\rc\nd"},
        {"abcdef", 4, "abcd"},
        {"ab\xc3\xa9", 3, "ab"},             // "é" does not fit whole
        {"ab\xc3\xa9", 4, "ab\xc3\xa9"},
        {"a\xe2\x82\xac", 3, "a"},           // nor does "€"
        {"ab\xe9z", 3, "ab\xe9"},            // not UTF-8: cut by bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryFieldText(c.typed, c.maxBytes), c.expected) << c.typed;
}

// OK is enabled while a group is selected and title and url hold something.
TEST(WebsiteDialogRules, WebsiteOkEnabled)
{
    EXPECT_TRUE(IsWebsiteOkEnabled(true, "Title", "http://example.com/"));
    EXPECT_FALSE(IsWebsiteOkEnabled(false, "Title", "http://example.com/"));
    EXPECT_FALSE(IsWebsiteOkEnabled(true, "", "http://example.com/"));
    EXPECT_FALSE(IsWebsiteOkEnabled(true, "Title", ""));
}

// OK in add and change mode: complete data closes with the cleaned title; missing data (also
// a field of blanks, which the file would read back empty) keeps the dialog open.
TEST(WebsiteDialogRules, WebsiteOk)
{
    struct Case {
        const char* name;
        WebsiteDialogMode mode;
        std::string group, titleEntry, urlEntry, selected;
        DialogEnd end;
        WebsiteDialogData after;
    };
    const std::string longUrl = "http://example.com/" + std::string(300, 'p');
    const Case cases[] = {
        {"complete", WebsiteDialogMode::Add, "News", "Daily\tNews", "http://news.example/", "News", DialogEnd::Ok,
            {"News", "Daily News", "http://news.example/"}},
        {"group from the selection", WebsiteDialogMode::Change, "", "Daily", "http://news.example/", "Kids",
            DialogEnd::Ok, {"Kids", "Daily", "http://news.example/"}},
        {"long entries are cut", WebsiteDialogMode::Add, "News", std::string(120, 't'), longUrl, "", DialogEnd::Ok,
            {"News", std::string(98, 't'), longUrl.substr(0, 254)}},
        {"title emptied", WebsiteDialogMode::Add, "News", "", "http://news.example/", "News", DialogEnd::StayOpen,
            {"News", "", "http://news.example/"}},
        {"no group at all", WebsiteDialogMode::Add, "", "Daily", "http://news.example/", "", DialogEnd::StayOpen,
            {"", "Daily", "http://news.example/"}},
        {"title of blanks", WebsiteDialogMode::Add, "News", "   ", "http://news.example/", "News",
            DialogEnd::StayOpen, {"News", "   ", "http://news.example/"}},
        {"title that cleans to blanks", WebsiteDialogMode::Add, "News", "\x7f\t\xc2\x9f", "http://news.example/",
            "News", DialogEnd::StayOpen, {"News", "\x7f\t\xc2\x9f", "http://news.example/"}},
        {"letters of every language stay", WebsiteDialogMode::Add, "News", "\xc3\x89" "cole\tnum\xc3\xa9rique",
            "http://news.example/", "News", DialogEnd::Ok, {"News", "\xc3\x89" "cole num\xc3\xa9rique", "http://news.example/"}},
        {"group of blanks", WebsiteDialogMode::Add, "  ", "Daily", "http://news.example/", "News",
            DialogEnd::StayOpen, {"  ", "Daily", "http://news.example/"}},
        {"delete reads nothing", WebsiteDialogMode::Delete, "News", "", "", "", DialogEnd::Ok,
            {"News", "Daily", "http://news.example/"}},
    };
    for (const Case& c : cases) {
        WebsiteDialogData data{c.group, "Daily", "http://news.example/"};
        const WebsiteOkStep step = WebsiteDialogOk(c.mode, data, c.titleEntry, c.urlEntry, c.selected);
        EXPECT_EQ(step.end, c.end) << c.name;
        EXPECT_EQ(step.message, c.end == DialogEnd::StayOpen ? kCompleteTheData : "") << c.name;
        EXPECT_EQ(data.group, c.after.group) << c.name;
        EXPECT_EQ(data.title, c.after.title) << c.name;
        EXPECT_EQ(data.url, c.after.url) << c.name;
    }
}

// A tab or line end in the group or the url would split the website's line of the sites list
// file (a second website could ride on it): OK refuses it with a message and keeps the dialog
// open, changing nothing of what was typed. A title is cleaned instead (tab to space).
TEST(WebsiteDialogRules, WebsiteOkRefusesTabsAndLineEnds)
{
    struct Case {
        const char* name;
        std::string group, urlEntry;
        const char* message;
    };
    const Case cases[] = {
        {"tab in the url", "News", "http://news.example/\tEvil\thttp://evil.example/", kUrlHoldsLineBreak},
        {"line end in the url", "News", "http://news.example/\r\nEvil\tEvil\thttp://evil.example/",
            kUrlHoldsLineBreak},
        {"lone line feed in the url", "News", "http://news.example/\n", kUrlHoldsLineBreak},
        {"tab in a new group", "News\tEvil", "http://news.example/", kGroupHoldsLineBreak},
        {"line end in a new group", "News\rEvil", "http://news.example/", kGroupHoldsLineBreak},
    };
    for (const Case& c : cases) {
        WebsiteDialogData data{c.group, "", ""};
        const WebsiteOkStep step = WebsiteDialogOk(WebsiteDialogMode::Add, data, "Daily\tNews", c.urlEntry, "News");
        EXPECT_EQ(step.end, DialogEnd::StayOpen) << c.name;
        EXPECT_EQ(step.message, c.message) << c.name;
        EXPECT_EQ(data.group, c.group) << c.name;
        EXPECT_EQ(data.url, c.urlEntry) << c.name;
    }
}

// A new group needs 2 characters, a renamed one 3 and something besides white space; neither
// may begin with the comment mark, which would turn its websites' lines into comments, and a
// renamed one may hold no tab or line end.
TEST(WebsiteDialogRules, GroupDialogsOkEnabled)
{
    struct Case {
        std::string name;
        bool newGroup, renamed;
    };
    const Case cases[] = {
        {"N", false, false},
        {"Ne", true, false},
        {"New", true, true},
        {"\xc3\xa9t\xc3\xa9", true, true},   // three characters in five bytes
        {"   ", true, false},
        {" a ", true, true},
        {";News", false, false},
        {"  ;News", false, false},
        {"News;", true, true},
        // Both dialogs refuse a name with a tab or line end on OK, with a message: the button
        // is enabled for it.
        {"News\tEvil", true, true},
        {"News\nEvil", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNewGroupOkEnabled(c.name), c.newGroup) << c.name;
        EXPECT_EQ(IsRenameGroupOkEnabled(c.name), c.renamed) << c.name;
    }
}

// The group list is sorted ignoring case, and an entry is found by its beginning.
TEST(WebsiteDialogRules, GroupListOrderAndSearch)
{
    const std::vector<std::string> entries = {"art", "Kids", "News", "newsletter"};
    EXPECT_EQ(SortedGroupPosition(entries, "Apples"), 0u);
    EXPECT_EQ(SortedGroupPosition(entries, "games"), 1u);
    EXPECT_EQ(SortedGroupPosition(entries, "zoo"), 4u);

    struct Case {
        std::string text;
        int index;
    };
    const Case cases[] = {{"news", 2}, {"NEWSL", 3}, {"kid", 1}, {"Sport", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindEntryStartingWith(entries, c.text), c.index) << c.text;
}

// The group list sorts as the tree does, in the user's language: in French "Éco" goes among the
// e's, in the C locale after every ASCII letter.
TEST(WebsiteDialogRules, GroupListOrderFollowsTheLocale)
{
    const std::vector<std::string> entries = {"apple", "Eco", "zebra"};
    const std::string eco = "\xc3\x89" "co";
    EXPECT_EQ(SortedGroupPosition(entries, eco), 3u);
    if (!test::UseLocale("fr_FR.UTF-8"))
        GTEST_SKIP() << "the locale fr_FR.UTF-8 could not be built (Debian package locales)";
    const std::vector<std::string> french = {"apple", "Eco", "\xc3\xa9" "cole", "zebra"};
    EXPECT_EQ(SortedGroupPosition(french, eco), 2u);
    EXPECT_EQ(SortedGroupPosition(french, "\xc3\x89" "tude"), 3u);
    test::UseCLocale();
}

}  // namespace
}  // namespace wayfend
