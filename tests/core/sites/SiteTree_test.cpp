// The sites tree's content: item data values, the layout of both branches, groups that differ
// only in letter case, the "Admin" group, the order of sorted insertion, the search by the
// beginning of a label and the choice of context menu.
#include "core/sites/SiteTree.h"
#include "core/sites/SitesList.h"
#include "tests/core/support/TestLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wayfend {
namespace {

// Builds trees from small tab-separated lists and compares labels, website ids and item data with
// literal expectations. LabelsOf and SiteIdsOf flatten one level of children, so a wrong order and
// a missing or surplus item both show in one vector comparison. Build turns two flags into the
// tree options, and TopLevelOf lines up the sections so that the first number of a path picks one.
// The selection tests take a key from an old tree together with its own list, then look it up in a
// fresh tree with the fresh list. The locale test switches locales between builds and goes back to
// the C locale before it may skip.
std::vector<std::string> LabelsOf(const SiteTreeItem& parent)
{
    std::vector<std::string> labels;
    for (const SiteTreeItem& child : parent.children)
        labels.push_back(child.label);
    return labels;
}

// Reads the ids out of the packed item data. They tell apart websites whose labels are equal or
// differ in letter case, and show which line of the load an item came from.
std::vector<int> SiteIdsOf(const SiteTreeItem& parent)
{
    std::vector<int> ids;
    for (const SiteTreeItem& child : parent.children)
        ids.push_back(ItemSiteIdOf(child.data));
    return ids;
}

// A list loaded from decoded lines, numbered 1 .. n as a load numbers them.
struct LoadedList {
    // The result of the load is dropped, so text without a single valid line is allowed here too.
    explicit LoadedList(const std::string& lines) { list.LoadDecodedText(lines); }
    CSitesList list;
};

// Both modes are off by default, so a plain Build(list) leaves out the "Admin" group and the debug
// item.
SiteTree Build(const CSitesList& list, bool adminMode = false, bool debugMode = false)
{
    // C++20 wants designators in the order in which the struct declares its members, so reordering
    // SiteTreeOptions breaks this line.
    return BuildSiteTree(list, SiteTreeOptions{.adminMode = adminMode, .debugMode = debugMode});
}

// --- Item data: kind in the low 16 bits, website id in the high 16 ---

TEST(SiteTreeItemData, KindAndIdShareOneValue)
{
    // The expected values are literal numbers, which pins the layout itself: packing and unpacking
    // that changed together would still agree with each other.
    struct Case {
        TreeItemKind kind;
        int id;
        TreeItemData expected;
    };
    // Website 1 packs to 1 * 65536 + 2. The largest id, 32767 or 0x7FFF, moves up 16 bits to
    // 0x7FFF0000 and with kind 2 gives 0x7FFF0002, so the top bit of a 32-bit value stays clear.
    const Case cases[] = {
        {TreeItemKind::Section, 0, 0},
        {TreeItemKind::Group, 0, 1},
        {TreeItemKind::Website, 1, 65536 + 2},
        {TreeItemKind::Website, kMaxSiteId, 0x7FFF0002u},
    };
    for (const Case& c : cases) {
        // Packs, then unpacks both halves, so an id that spilled into the kind or the other way
        // round would show.
        const TreeItemData data = MakeTreeItemData(c.kind, c.id);
        EXPECT_EQ(data, c.expected);
        EXPECT_EQ(ItemKindOf(data), c.kind);
        EXPECT_EQ(ItemSiteIdOf(data), c.id);
    }
}

// --- Layout of a built tree ---

TEST(SiteTreeLayout, GroupsUnderTheRootAndEveryWebsiteUnderAllWebsites)
{
    // The load numbers NASA 1, Wikipedia 2 and ESA 3. Science comes first in the text and NASA
    // before ESA, so a tree left in file order would fail the checks below.
    LoadedList loaded("Science\tNASA\thttps://www.nasa.gov/\r\n"
                      "Reference\tWikipedia\thttps://www.wikipedia.org/\r\n"
                      "Science\tESA\thttps://www.esa.int/\r\n");
    const SiteTree tree = Build(loaded.list);

    EXPECT_EQ(tree.root.label, "Sites by Group");
    // Value 0 is kind Section with id 0; the two sections share it and are told apart by their
    // place, not by their data.
    EXPECT_EQ(tree.root.data, 0u);
    EXPECT_EQ(tree.allWebsites.label, "All Websites");
    EXPECT_EQ(tree.allWebsites.data, 0u);
    EXPECT_FALSE(tree.hasDebugItem);

    EXPECT_EQ(LabelsOf(tree.root), (std::vector<std::string>{"Reference", "Science"}));
    for (const SiteTreeItem& group : tree.root.children)
        EXPECT_EQ(group.data, MakeTreeItemData(TreeItemKind::Group));
    // Index 1 is Science, because Reference sorts before it. Under a group the label is the title
    // alone.
    EXPECT_EQ(LabelsOf(tree.root.children[1]), (std::vector<std::string>{"ESA", "NASA"}));
    EXPECT_EQ(SiteIdsOf(tree.root.children[1]), (std::vector<int>{3, 1}));

    // Here the label is the title with the group in brackets, and the sort runs over that text for
    // the websites of both groups together.
    EXPECT_EQ(LabelsOf(tree.allWebsites),
        (std::vector<std::string>{"ESA (Science)", "NASA (Science)", "Wikipedia (Reference)"}));
    // The ids follow their labels through the sort: ESA is 3, NASA 1 and Wikipedia 2, the same ids
    // as under the groups.
    EXPECT_EQ(SiteIdsOf(tree.allWebsites), (std::vector<int>{3, 1, 2}));
    for (const SiteTreeItem& website : tree.allWebsites.children)
        EXPECT_EQ(ItemKindOf(website.data), TreeItemKind::Website);
}

TEST(SiteTreeLayout, DebugItemOnlyInDebugMode)
{
    LoadedList loaded("Kids\tA\thttps://a.example/\r\n");
    EXPECT_FALSE(Build(loaded.list, /*adminMode=*/false, /*debugMode=*/false).hasDebugItem);
    EXPECT_TRUE(Build(loaded.list, /*adminMode=*/false, /*debugMode=*/true).hasDebugItem);
    // The blank at the end belongs to the label; trimming it fails here.
    EXPECT_EQ(std::string(kDebugLabel), "Debug ");
}

TEST(SiteTreeLayout, EmptyListGivesOnlyTheSections)
{
    // The first line is a comment and the second has fewer than two tabs, so neither becomes a
    // website. The sections themselves are still there, just without children.
    LoadedList loaded("; nothing but a comment\r\nno tabs here\r\n");
    const SiteTree tree = Build(loaded.list);
    EXPECT_TRUE(tree.root.children.empty());
    EXPECT_TRUE(tree.allWebsites.children.empty());
}

TEST(SiteTreeLayout, WebsitesAddedAfterTheLoadWaitForTheNextLoad)
{
    LoadedList loaded("Kids\tA\thttps://a.example/\r\n");
    // Id 0 asks for a fresh id, and InsertSite writes the one it chose back into the record, here
    // 2.
    SiteRecord added{0, "Kids", "B", "https://b.example/"};
    ASSERT_EQ(loaded.list.InsertSite(added), 1);
    ASSERT_EQ(added.id, 2);
    const SiteTree tree = Build(loaded.list);
    // B is in the list under id 2, yet neither branch shows it. A caller that wants a new website
    // in the tree has to load again first, for instance through a save with reload.
    EXPECT_EQ(LabelsOf(tree.root.children[0]), (std::vector<std::string>{"A"}));
    EXPECT_EQ(LabelsOf(tree.allWebsites), (std::vector<std::string>{"A (Kids)"}));
}

// --- Groups that differ only in letter case are one group ---

TEST(SiteTreeGroups, GroupTakesTheTextOfItsLowestId)
{
    // The two vectors differ on purpose: a group item has one spelling for its websites, while the
    // labels under All Websites keep the spelling of each record.
    struct Case {
        const char* name;
        std::string lines;
        std::vector<std::string> groups;
        std::vector<std::string> allWebsites;
    };
    // The first two cases swap the lines, which changes the group's label but not the All Websites
    // labels. In the last case the lone bytes C9 and E9 are not UTF-8, so they do not pair as
    // capital and small letter and two groups remain. The literals are split before "cole" because
    // a hex escape takes in every hex digit that follows, and "c" is one.
    const Case cases[] = {
        {"lower id spelt News",
            "News\tBBC\thttps://bbc.example/\r\nnews\tCNN\thttps://cnn.example/\r\n",
            {"News"},
            {"BBC (News)", "CNN (news)"}},
        {"lower id spelt news",
            "news\tCNN\thttps://cnn.example/\r\nNews\tBBC\thttps://bbc.example/\r\n",
            {"news"},
            {"BBC (News)", "CNN (news)"}},
        {"UTF-8 letters fold", "\xC3\x89" "cole\tA\thttps://a.example/\r\n\xC3\xA9" "cole\tB\thttps://b.example/\r\n",
            {"\xC3\x89" "cole"},
            {"A (\xC3\x89" "cole)", "B (\xC3\xA9" "cole)"}},
        {"bytes that are not UTF-8 fold only ASCII",
            "\xC9" "cole\tA\thttps://a.example/\r\n\xE9" "cole\tB\thttps://b.example/\r\n",
            {"\xC9" "cole", "\xE9" "cole"},
            {"A (\xC9" "cole)", "B (\xE9" "cole)"}},
    };
    for (const Case& c : cases) {
        LoadedList loaded(c.lines);
        const SiteTree tree = Build(loaded.list);
        EXPECT_EQ(LabelsOf(tree.root), c.groups) << c.name;
        EXPECT_EQ(LabelsOf(tree.allWebsites), c.allWebsites) << c.name;
    }
}

TEST(SiteTreeGroups, TreeGroupsAgreeWithTheListsGroupCount)
{
    LoadedList loaded("Kids\tA\thttps://a.example/\r\nKIDS\tB\thttps://b.example/\r\n"
                      "kids\tC\thttps://c.example/\r\nNews\tD\thttps://d.example/\r\n");
    const SiteTree tree = Build(loaded.list);
    // The group label is one spelling, "Kids", and the list counts by it ignoring letter case: 3
    // websites for Kids and 1 for News. Grouping by exact text in the tree would give 1 against 3.
    // The cast avoids comparing a signed with an unsigned number.
    for (const SiteTreeItem& group : tree.root.children)
        EXPECT_EQ(static_cast<int>(group.children.size()), loaded.list.CountInGroup(group.label)) << group.label;
}

// --- The "Admin" group is shown in administrator mode only ---

TEST(SiteTreeAdmin, AdminWebsitesLeaveBothBranchesOutsideAdministratorMode)
{
    // Two spellings of the hidden group, and one name that merely begins with the same letters.
    // "Administration" has to stay visible, so the rule must compare whole names and not
    // beginnings.
    LoadedList loaded("Kids\tA\thttps://a.example/\r\n"
                      "ADMIN\tControl\thttps://control.example/\r\n"
                      "admin\tTools\thttps://tools.example/\r\n"
                      "Administration\tNot hidden\thttps://n.example/\r\n");
    const SiteTree user = Build(loaded.list, /*adminMode=*/false);
    EXPECT_EQ(LabelsOf(user.root), (std::vector<std::string>{"Administration", "Kids"}));
    EXPECT_EQ(LabelsOf(user.allWebsites), (std::vector<std::string>{"A (Kids)", "Not hidden (Administration)"}));

    // The same list is built a second time, so the mode hides items in the tree and removes
    // nothing from the list. The group is labelled "ADMIN" after the lower id, 2, while Tools
    // keeps "(admin)" under All Websites.
    const SiteTree admin = Build(loaded.list, /*adminMode=*/true);
    EXPECT_EQ(LabelsOf(admin.root), (std::vector<std::string>{"ADMIN", "Administration", "Kids"}));
    EXPECT_EQ(LabelsOf(admin.root.children[0]), (std::vector<std::string>{"Control", "Tools"}));
    EXPECT_EQ(LabelsOf(admin.allWebsites),
        (std::vector<std::string>{"A (Kids)", "Control (ADMIN)", "Not hidden (Administration)", "Tools (admin)"}));
}

// --- Sorted insertion ignores letter case and keeps equals in insertion order ---

TEST(SiteTreeOrder, LabelOrder)
{
    // The flag covers one direction, so equality needs two rows, one for each order. A comparison
    // that said true for both would not be a valid order for sorting.
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // In ASCII '_' is 0x5F, above 'K' (0x4B) but below 'k' (0x6B), so comparing the raw text would
    // put "Kids" before "_Kids". The last row needs the accented letters folded too: then the
    // first label is a prefix of the second.
    const Case cases[] = {
        {"apple", "Banana", true},
        {"Banana", "apple", false},
        {"APPLE", "apple", false},  // equal: neither goes first
        {"apple", "APPLE", false},
        {"App", "apple", true},     // a prefix first
        {"_Kids", "Kids", true},    // compared in lower case: '_' before letters
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89S", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TreeLabelLess(c.a, c.b), c.less) << c.a << " / " << c.b;
}

TEST(SiteTreeOrder, EqualLabelsKeepTheOrderOfTheirIds)
{
    // The load gives zebra 1, Apple 2, apple 3 and APPLE 4. The three spellings compare equal, so
    // they keep 2, 3, 4; a tie broken by exact text would put APPLE first.
    LoadedList loaded("G\tzebra\thttps://z.example/\r\n"
                      "G\tApple\thttps://a1.example/\r\n"
                      "G\tapple\thttps://a2.example/\r\n"
                      "G\tAPPLE\thttps://a3.example/\r\n");
    const SiteTree tree = Build(loaded.list);
    EXPECT_EQ(LabelsOf(tree.root.children[0]), (std::vector<std::string>{"Apple", "apple", "APPLE", "zebra"}));
    EXPECT_EQ(SiteIdsOf(tree.root.children[0]), (std::vector<int>{2, 3, 4, 1}));
}

// The tree sorts as the user's language does; grouping still ignores letter case alone, so an
// accent makes another group. The C locales sort by code point. A locale that cannot be built
// skips the test once the others have run.
TEST(SiteTreeOrder, LanguageOfTheLocale)
{
    // Six lines make four groups: the two "apple" lines share one, ÉCO joins Éco, and Eco stays
    // apart because of the accent. These groups are the same in every locale below; just the order
    // changes.
    LoadedList loaded("zebra\tZoo\thttps://z.example/\r\n"
                      "\xc3\x89" "co\t\xc3\x89" "cole\thttps://e.example/\r\n"       // Éco, École
                      "apple\tApfel\thttps://a.example/\r\n"
                      "\xc3\x89" "CO\t\xc3\x84pfel\thttps://a2.example/\r\n"        // ÉCO joins Éco; Äpfel
                      "Eco\t\xc3\x9c" "ber uns\thttps://u.example/\r\n"               // Eco is a group of its own; Über uns
                      "apple\tUkraine\thttps://k.example/\r\n");
    struct Case {
        const char* locale;
        std::vector<std::string> groups;
        std::vector<std::string> all;
    };
    // After lowering, ä is U+00E4, é U+00E9 and ü U+00FC, all above z at U+007A, so the accented
    // titles come after Zoo.
    const std::vector<std::string> byCodePoint = {"Apfel (apple)", "Ukraine (apple)", "Zoo (zebra)",
        "\xc3\x84pfel (\xc3\x89" "CO)", "\xc3\x89" "cole (\xc3\x89" "co)", "\xc3\x9c" "ber uns (Eco)"};
    // In the language locales an accent weighs less than the letter under it: Äpfel follows Apfel
    // directly, and Über comes before Ukraine because b sorts before k.
    const Case cases[] = {
        {"C", {"apple", "Eco", "zebra", "\xc3\x89" "co"}, byCodePoint},
        {"C.UTF-8", {"apple", "Eco", "zebra", "\xc3\x89" "co"}, byCodePoint},
        {"fr_FR.UTF-8", {"apple", "Eco", "\xc3\x89" "co", "zebra"},
            {"Apfel (apple)", "\xc3\x84pfel (\xc3\x89" "CO)", "\xc3\x89" "cole (\xc3\x89" "co)",
                "\xc3\x9c" "ber uns (Eco)", "Ukraine (apple)", "Zoo (zebra)"}},
        {"de_DE.UTF-8", {"apple", "Eco", "\xc3\x89" "co", "zebra"},
            {"Apfel (apple)", "\xc3\x84pfel (\xc3\x89" "CO)", "\xc3\x89" "cole (\xc3\x89" "co)",
                "\xc3\x9c" "ber uns (Eco)", "Ukraine (apple)", "Zoo (zebra)"}},
    };
    std::string missing;
    for (const Case& c : cases) {
        // A missing locale is noted and passed over, so the remaining rows are still checked.
        if (!test::UseLocale(c.locale)) {
            missing += std::string(" ") + c.locale;
            continue;
        }
        // The tree is built anew after each switch, because its order is settled while it is being
        // built.
        const SiteTree tree = Build(loaded.list);
        EXPECT_EQ(LabelsOf(tree.root), c.groups) << c.locale;
        EXPECT_EQ(LabelsOf(tree.allWebsites), c.all) << c.locale;
    }
    // GTEST_SKIP returns from the test, so the reset has to come before it; otherwise later order
    // tests would sort by the last locale set.
    test::UseCLocale();
    if (!missing.empty())
        GTEST_SKIP() << "locales that could not be built (Debian package locales):" << missing;
}

// --- Search by the beginning of a label ---

TEST(SiteTreeSearch, LabelBeginsWith)
{
    struct Case {
        const char* label;
        const char* name;
        bool expected;
    };
    // An empty name matches any label, and a name longer than the label matches none.
    const Case cases[] = {
        {"Khan Academy", "khan", true},
        {"Khan Academy", "KHAN ACADEMY", true},
        {"Khan Academy", "Academy", false},  // found, but not at the start
        {"Khan", "Khan Academy", false},
        {"Khan", "", true},
        {"\xC3\x89" "cole", "\xC3\xA9" "co", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelBeginsWith(c.label, c.name), c.expected) << c.label << " / " << c.name;
}

TEST(SiteTreeSearch, GroupsInTreeOrderEachBeforeItsWebsites)
{
    LoadedList loaded("Science\tNASA\thttps://nasa.example/\r\n"
                      "Art\tNational Gallery\thttps://ng.example/\r\n"
                      "Nature\tBirds\thttps://birds.example/\r\n"
                      "Art\tLouvre\thttps://louvre.example/\r\n");
    const SiteTree tree = Build(loaded.list);
    // The positions below are indexes into this order, so a wrong order stops the test here
    // instead of showing up as puzzling search results.
    ASSERT_EQ(LabelsOf(tree.root), (std::vector<std::string>{"Art", "Nature", "Science"}));
    ASSERT_EQ(LabelsOf(tree.root.children[0]), (std::vector<std::string>{"Louvre", "National Gallery"}));

    // A position is the group's index and the website's index within it; -1 for the website means
    // the group item itself.
    struct Case {
        const char* name;
        std::optional<SiteTreePosition> expected;
    };
    // For "Na" the search passes Art and Louvre, then stops at National Gallery, {0, 1}, before it
    // reaches the group Nature. "NASA" matches neither of those two and goes on to {2, 0}.
    const Case cases[] = {
        {"art", SiteTreePosition{0, -1}},
        {"louvre", SiteTreePosition{0, 0}},
        // The website of an earlier group comes before a later group that matches itself.
        {"Na", SiteTreePosition{0, 1}},
        {"NASA", SiteTreePosition{2, 0}},
        {"Birds", SiteTreePosition{1, 0}},
        {"Gallery", std::nullopt},
        {"Sites", std::nullopt},  // the section items are not searched
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindItemByName(tree, c.name), c.expected) << c.name;
}

// --- The selection across a rebuild from another load ---

std::vector<SiteTreeItem> TopLevelOf(SiteTree tree)
{
    // The push order fixes the first number of a path: 0 is the root, 1 All Websites and 2 the
    // debug item when there is one.
    std::vector<SiteTreeItem> top;
    // The tree was passed by value, so its branches can be moved out without touching the
    // caller's.
    top.push_back(std::move(tree.root));
    top.push_back(std::move(tree.allWebsites));
    if (tree.hasDebugItem)
        top.push_back({kDebugLabel, MakeTreeItemData(TreeItemKind::Section), {}});
    return top;
}

TEST(SiteTreeSelection, FoundAgainByWhatItIsNotByItsId)
{
    // Ids are Louvre 1, NASA 2, ESA 3. Sorted, Science holds ESA then NASA, so NASA is {0, 1, 1}
    // under the groups and {1, 2} under All Websites.
    const std::string before = "Art\tLouvre\thttps://louvre.example/\r\n"
                               "Science\tNASA\thttps://nasa.example/\r\n"
                               "Science\tESA\thttps://esa.example/\r\n";
    struct Case {
        const char* what;
        SiteTreePath selected;  // in the tree of `before`
        std::string after;
        std::optional<SiteTreePath> expected;
    };
    // With Hubble added in front, NASA's id goes from 2 to 3 and Science reads ESA, Hubble, NASA,
    // hence {0, 1, 2}. Group, title and address must all still match for a website to be found,
    // and a group is matched ignoring letter case.
    const Case cases[] = {
        {"the root stays", {0}, "", SiteTreePath{0}},
        {"All Websites stays", {1}, "Art\tLouvre\thttps://louvre.example/\r\n", SiteTreePath{1}},
        // A website added before NASA gives it another id and moves it down its group.
        {"a website whose id changed", {0, 1, 1},
            "Science\tHubble\thttps://hubble.example/\r\n" + before, SiteTreePath{0, 1, 2}},
        {"a website under All Websites", {1, 2},
            "Science\tAlpha\thttps://alpha.example/\r\n" + before, SiteTreePath{1, 3}},
        {"a group renamed in letter case only", {0, 1},
            "SCIENCE\tNASA\thttps://nasa.example/\r\nArt\tLouvre\thttps://louvre.example/\r\n",
            SiteTreePath{0, 1}},
        {"a group that went", {0, 0}, "Science\tNASA\thttps://nasa.example/\r\n", std::nullopt},
        {"a website that went", {0, 0, 0}, "Science\tNASA\thttps://nasa.example/\r\n", std::nullopt},
        {"a website whose address changed", {0, 1, 1},
            "Art\tLouvre\thttps://louvre.example/\r\nScience\tNASA\thttps://nasa.example/new\r\n",
            std::nullopt},
        {"a website moved to another group", {0, 1, 1},
            "Art\tLouvre\thttps://louvre.example/\r\nSpace\tNASA\thttps://nasa.example/\r\n", std::nullopt},
        {"a path to no item", {0, 7}, before, std::nullopt},
    };
    for (const Case& c : cases) {
        LoadedList old(before);
        LoadedList fresh(c.after);
        const std::vector<SiteTreeItem> oldTree = TopLevelOf(Build(old.list));
        // The id inside an item means something just in the list its tree was built from, so the
        // key is made with the old list and searched with the fresh one. A path that leads nowhere
        // gives no key, and the search is then skipped.
        const std::optional<SiteTreeItemKey> key = KeyOfTreeItem(oldTree, old.list, c.selected);
        const std::optional<SiteTreePath> found =
            key ? FindTreeItem(TopLevelOf(Build(fresh.list)), fresh.list, *key) : std::nullopt;
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

TEST(SiteTreeSelection, OfEqualWebsitesTheOneWithTheSameIdWins)
{
    // Equal lines are not merged: they become three websites with ids 1, 2 and 3, alike in group,
    // title and address.
    const std::string line = "G\tSame\thttps://same.example/\r\n";
    LoadedList old(line + line + line);
    LoadedList fresh(line + line + line);
    const std::vector<SiteTreeItem> tree = TopLevelOf(Build(old.list));
    // Taking the first match would give {0, 0, 0} for each of the three; the id in the key is what
    // breaks the tie.
    for (int website = 0; website < 3; ++website) {
        const std::optional<SiteTreeItemKey> key = KeyOfTreeItem(tree, old.list, {0, 0, website});
        ASSERT_TRUE(key);
        EXPECT_EQ(FindTreeItem(TopLevelOf(Build(fresh.list)), fresh.list, *key), (SiteTreePath{0, 0, website}));
    }
}

// --- Context menus ---

TEST(SiteTreeMenus, MenuByItemAndMode)
{
    // No value in `hit` stands for a click that met no item.
    struct Case {
        std::optional<TreeItemKind> hit;
        bool adminMode;
        TreeContextMenu expected;
    };
    // Four kinds of hit times two modes gives these eight rows. Administrator mode changes the
    // menu for groups and websites and leaves the other hits with the plain one.
    const Case cases[] = {
        {std::nullopt, false, TreeContextMenu::Branches},
        {TreeItemKind::Section, false, TreeContextMenu::Branches},
        {TreeItemKind::Group, false, TreeContextMenu::Branches},
        {TreeItemKind::Website, false, TreeContextMenu::Branches},
        {std::nullopt, true, TreeContextMenu::Branches},
        {TreeItemKind::Section, true, TreeContextMenu::Branches},
        {TreeItemKind::Group, true, TreeContextMenu::GroupEditing},
        {TreeItemKind::Website, true, TreeContextMenu::WebsiteEditing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseContextMenu(c.hit, c.adminMode), c.expected)
            << (c.hit ? static_cast<int>(*c.hit) : -1) << " admin " << c.adminMode;
}

TEST(SiteTreeMenus, EntriesInOrder)
{
    // An entry with id 0 is a separator, and its text must be null; any other entry must have
    // text. EXPECT is needed here, since a failing ASSERT returns without a value and the lambda
    // returns a vector.
    auto idsOf = [](TreeContextMenu menu) {
        std::vector<int> ids;
        for (const TreeMenuEntry& entry : ContextMenuEntries(menu)) {
            ids.push_back(entry.id);
            EXPECT_EQ(entry.id == 0, entry.text == nullptr) << entry.id;
        }
        return ids;
    };
    // The numbers are the command ids that a chosen entry reports. The group menu is the plain
    // menu followed by a separator and two more commands; the website menu shares none of them.
    EXPECT_EQ(idsOf(TreeContextMenu::Branches), (std::vector<int>{32776, 32778, 0, 32779, 32777}));
    EXPECT_EQ(idsOf(TreeContextMenu::GroupEditing), (std::vector<int>{32776, 32778, 0, 32779, 32777, 0, 32792, 32791}));
    EXPECT_EQ(idsOf(TreeContextMenu::WebsiteEditing), (std::vector<int>{32789, 32788}));
    EXPECT_STREQ(ContextMenuEntries(TreeContextMenu::WebsiteEditing)[1].text, "Delete Website...");
}

}  // namespace
}  // namespace wayfend
