// The sites tree's content, worked out from the sites list without any window: which items the
// tree holds, their labels, kinds and data values, the order sorted insertion gives them, the
// "Admin" group that only the administrator sees, the context menu a right click offers, and
// the search by the beginning of a label.
#pragma once

#include "core/support/CommandIds.h"
#include "core/support/TextMark.h"

#include "core/sites/SitesList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayfend {

// Every tree item carries a 32-bit data value: its kind in the low 16 bits and, for a website,
// the website's id in the high 16 bits.
enum class TreeItemKind : std::uint16_t {
    Section = 0,  // "Sites by Group", "All Websites", "Debug "
    Group = 1,
    Website = 2,
};
using TreeItemData = std::uint32_t;

inline constexpr int kItemKindBits = 16;
inline constexpr TreeItemData kItemKindMask = 0xFFFF;

constexpr TreeItemData MakeTreeItemData(TreeItemKind kind, int siteId = 0)
{
    return (static_cast<TreeItemData>(siteId) << kItemKindBits) | static_cast<TreeItemData>(kind);
}
constexpr TreeItemKind ItemKindOf(TreeItemData data)
{
    return static_cast<TreeItemKind>(data & kItemKindMask);
}
constexpr int ItemSiteIdOf(TreeItemData data)
{
    return static_cast<int>(data >> kItemKindBits);
}

// The section items' labels. "Debug " keeps its trailing blank.
inline constexpr const char* kRootLabel = N_("Sites by Group");
inline constexpr const char* kAllWebsitesLabel = N_("All Websites");
inline constexpr const char* kDebugLabel = N_("Debug ");
// Websites of this group (any letter case) are shown in administrator mode only; they are
// still admitted when users browse.
inline constexpr const char* kAdminGroupName = "Admin";

// The label of a website under "All Websites": "%s (%s)" with the title and the group.
std::string FormatAllWebsitesLabel(std::string_view title, std::string_view group);

bool IsAdminGroup(std::string_view group);

// Sorted insertion ignores letter case and sorts as the user's language does (the locale's
// collation, sites/LetterCase.h): true when `a` goes before `b`. Labels equal but for case keep
// the order in which they were inserted.
bool TreeLabelLess(std::string_view a, std::string_view b);

// True when the label begins with the name, letter case ignored on both sides (an empty name
// begins every label).
bool LabelBeginsWith(std::string_view label, std::string_view name);

struct SiteTreeItem {
    std::string label;
    TreeItemData data = 0;
    std::vector<SiteTreeItem> children;
};

struct SiteTreeOptions {
    bool adminMode = false;  // show the "Admin" group
    bool debugMode = false;  // add "Debug " at the end
};

// What a built tree holds below the top level, in tree order.
struct SiteTree {
    SiteTreeItem root;         // "Sites by Group": one item per group, its websites under it
    SiteTreeItem allWebsites;  // "All Websites": every website shown, "title (group)"
    bool hasDebugItem = false; // "Debug " follows "All Websites"
};

// Fills the tree from the websites with ids 1 .. the list's last loaded id. A group item is
// labelled with the group text of the lowest id in it; websites whose group differs only in
// letter case join it. Children are in the order of sorted insertion (TreeLabelLess).
SiteTree BuildSiteTree(const CSitesList& list, const SiteTreeOptions& options);

// A place under "Sites by Group": a group, or a website of that group.
struct SiteTreePosition {
    int group = 0;
    int website = -1;  // -1: the group item itself
    bool operator==(const SiteTreePosition&) const = default;
};

// The item SelectItemByName selects: for each group in tree order, the group itself when its
// label begins with the name, else its first website whose label does; nothing when none does.
std::optional<SiteTreePosition> FindItemByName(const SiteTree& tree, std::string_view name);
// The same search among the groups below the given "Sites by Group" item.
std::optional<SiteTreePosition> FindItemByName(const SiteTreeItem& root, std::string_view name);

// --- The selection across a rebuild ---

// An item's place in the tree from the top level: {t} for a top-level item, {0, g} for a group
// under "Sites by Group", {0, g, w} for one of its websites, {1, w} for a website under "All
// Websites".
using SiteTreePath = std::vector<int>;

// An item as a rebuild from another load finds it again. A load numbers the websites afresh,
// so a website is known by what it is (its group, letter case ignored, its title and its
// address) and its id only decides between equal ones; a group by its name, letter case
// ignored; a top-level item by its place.
struct SiteTreeItemKey {
    SiteTreePath path;  // where the item was
    TreeItemKind kind = TreeItemKind::Section;
    std::string group;                  // a group item's name
    std::optional<SiteRecord> website;  // a website item's record, as the list held it
};

// The key of the item at `path` of the tree built from `list`; nothing when the path names no
// item (or a website the list no longer holds).
std::optional<SiteTreeItemKey> KeyOfTreeItem(const std::vector<SiteTreeItem>& topLevel, const CSitesList& list,
    const SiteTreePath& path);
// Where the item of the key is in the tree built from `list`, in the same branch; nothing when
// it is not there any more.
std::optional<SiteTreePath> FindTreeItem(const std::vector<SiteTreeItem>& topLevel, const CSitesList& list,
    const SiteTreeItemKey& key);

// The editing commands, offered only by the tree's context menus in administrator mode.
// The context menus of the tree, by their menu numbers.
enum class TreeContextMenu {
    Branches = 138,        // expand and collapse only
    GroupEditing = 157,    // the branch entries, then rename and delete group
    WebsiteEditing = 158,  // change and delete website
};

// The menu a right click offers: the branch menu outside administrator mode and over empty
// space or a section item; the editing menus for groups and websites in administrator mode.
TreeContextMenu ChooseContextMenu(std::optional<TreeItemKind> hitKind, bool adminMode);

struct TreeMenuEntry {
    int id = 0;                  // 0: a separator
    const char* text = nullptr;
};

// A menu's entries in order: the group menu repeats the branch menu before its own entries.
std::vector<TreeMenuEntry> ContextMenuEntries(TreeContextMenu menu);

}  // namespace wayfend
