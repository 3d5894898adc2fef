/*
 * Turns the records of a sites list into two sorted branches, one grouped and one flat, and finds
 * items in them again by label prefix or by key. BuildSiteTree filters the records and feeds each
 * one it shows to both branches in one pass, then sorts. The data value packed into a website item
 * links it back to the list: lookups unpack the id and ask the list for the record. To carry a
 * selection over a rebuild, KeyOfTreeItem must run while the old tree and its list still match;
 * FindTreeItem then takes that key with the new tree and list.
 */
#include "core/sites/SiteTree.h"

#include "core/sites/LetterCase.h"
#include "core/support/CommandIds.h"
#include "core/support/Translation.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <unordered_map>

namespace wayfend {

namespace {

// Sorted insertion of the items one after another puts each after those equal to it, which is
// what a stable sort of the insertion order gives. The order is sorted, not the items, so each
// item is moved once; each label's collation key is made once.
std::vector<SiteTreeItem> SortedAsInserted(std::vector<SiteTreeItem>&& items)
{
    const std::size_t count = items.size();
    std::vector<std::string> keys(count);
    for (std::size_t i = 0; i < count; ++i)
        keys[i] = CollationSortKey(items[i].label);
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Indices are sorted by their keys, and stability keeps equal keys in input order: labels "b",
    // "a", "A" give the order 1, 2, 0, so "a" stays ahead of "A".
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<SiteTreeItem> sorted;
    sorted.reserve(count);
    for (std::size_t index : order)
        sorted.push_back(std::move(items[index]));
    return sorted;
}

bool IsShown(const SiteRecord& site, const SiteTreeOptions& options)
{
    return options.adminMode || !IsAdminGroup(site.group);
}

// The group items under "Sites by Group", each with its websites, while they are collected.
class GroupCollector {
public:
    // The expected count is that of the websites, an upper bound for the groups, so the index need
    // not rehash while it fills.
    explicit GroupCollector(std::size_t expected) { m_index.reserve(expected); }

    // The index maps a group's letter-case key to its position in m_groups. The first spelling met
    // becomes the label: "News" followed by "NEWS" gives one item, "News", holding both websites.
    void Add(const SiteRecord& site)
    {
        // The size taken here, before anything is appended, is the position a new group is about
        // to get; for a known group it is ignored and the stored position is used.
        auto [it, isNew] = m_index.try_emplace(LetterCaseKey(site.group), m_groups.size());
        if (isNew) {
            m_groups.push_back({site.group, MakeTreeItemData(TreeItemKind::Group), {}});
            m_websites.emplace_back();
        }
        m_websites[it->second].push_back({site.title, MakeTreeItemData(TreeItemKind::Website, site.id), {}});
    }

    // Websites are attached before the groups are sorted, because position i means the same group
    // in both vectors only in insertion order. The items are moved out, so this is to be called
    // once, after the last Add.
    std::vector<SiteTreeItem> TakeSorted()
    {
        for (std::size_t i = 0; i < m_groups.size(); ++i)
            m_groups[i].children = SortedAsInserted(std::move(m_websites[i]));
        return SortedAsInserted(std::move(m_groups));
    }

private:
    std::vector<SiteTreeItem> m_groups;
    std::vector<std::vector<SiteTreeItem>> m_websites;  // parallel to m_groups until sorted
    std::unordered_map<std::string, std::size_t> m_index;
};

constexpr TreeMenuEntry kBranchEntries[] = {
    {cmd::kExpandBranch, N_("Expand Highlighted Branch")},
    {cmd::kCollapseBranch, N_("Collapse Highlighted Branch")},
    {0, nullptr},
    {cmd::kCollapseAll, N_("Collapse All Branches")},
    {cmd::kExpandAll, N_("Expand All Branches")},
};
// The leading separator sets these entries off from the branch entries they are appended to.
constexpr TreeMenuEntry kGroupEntries[] = {
    {0, nullptr},
    {cmd::kRenameGroup, N_("Rename Group...")},
    {cmd::kDeleteGroup, N_("Delete Group...")},
};
constexpr TreeMenuEntry kWebsiteEntries[] = {
    {cmd::kChangeWebsite, N_("Change Website...")},
    {cmd::kDeleteWebsite, N_("Delete Website...")},
};

}  // namespace

std::string FormatAllWebsitesLabel(std::string_view title, std::string_view group)
{
    std::string label;
    // The 3 counts the blank and the two parentheses: "Weather" in "News" needs 7 + 4 + 3 = 14
    // characters.
    label.reserve(title.size() + group.size() + 3);
    label.append(title).append(" (").append(group).append(")");
    return label;
}

bool IsAdminGroup(std::string_view group)
{
    return GroupNamesEqual(group, kAdminGroupName);
}

bool TreeLabelLess(std::string_view a, std::string_view b)
{
    return CollationSortKey(a) < CollationSortKey(b);
}

bool LabelBeginsWith(std::string_view label, std::string_view name)
{
    return BeginsWithIgnoringLetterCase(label, name);
}

SiteTree BuildSiteTree(const CSitesList& list, const SiteTreeOptions& options)
{
    SiteTree tree;
    tree.root = {_(kRootLabel), MakeTreeItemData(TreeItemKind::Section), {}};
    tree.allWebsites = {_(kAllWebsitesLabel), MakeTreeItemData(TreeItemKind::Section), {}};
    // Only the flag is set; SiteTree has no item for the debug entry, so whoever shows the tree
    // has to add it.
    tree.hasDebugItem = options.debugMode;

    // The tree shows ids 1 .. the last loaded id, which after every load are all websites.
    const int lastId = list.LastLoadedId();
    GroupCollector groups(list.Sites().size());
    std::vector<SiteTreeItem> all;
    all.reserve(list.Sites().size());
    // A group's label comes from its first record in this walk, so the promise that the lowest id
    // names the group rests on the records coming in ascending id order.
    for (const auto& [id, site] : list.Sites()) {
        if (id < 1 || id > lastId)
            continue;
        if (!IsShown(site, options))
            continue;
        groups.Add(site);
        // Id 5 packs with the website kind to 5 * 65536 + 2 = 327682. An id must fit in 16 bits to
        // be read back unchanged.
        all.push_back({FormatAllWebsitesLabel(site.title, site.group), MakeTreeItemData(TreeItemKind::Website, id), {}});
    }
    tree.root.children = groups.TakeSorted();
    tree.allWebsites.children = SortedAsInserted(std::move(all));
    return tree;
}

std::optional<SiteTreePosition> FindItemByName(const SiteTree& tree, std::string_view name)
{
    return FindItemByName(tree.root, name);
}

// The search goes depth first, so a website in an earlier group wins over a later group. With
// "Games" holding "News of Chess" and then a group "News", the name "news" gives {0, 0}, not {1,
// -1}. An empty name gives the first group, if there is one.
std::optional<SiteTreePosition> FindItemByName(const SiteTreeItem& root, std::string_view name)
{
    const std::vector<SiteTreeItem>& groups = root.children;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (LabelBeginsWith(groups[g].label, name))
            return SiteTreePosition{static_cast<int>(g), -1};
        const std::vector<SiteTreeItem>& websites = groups[g].children;
        for (std::size_t w = 0; w < websites.size(); ++w) {
            if (LabelBeginsWith(websites[w].label, name))
                return SiteTreePosition{static_cast<int>(g), static_cast<int>(w)};
        }
    }
    return std::nullopt;
}

namespace {

// The item at the path, with the item that holds it; nothing past the tree's three levels.
const SiteTreeItem* ItemAt(const std::vector<SiteTreeItem>& topLevel, const SiteTreePath& path)
{
    const std::vector<SiteTreeItem>* siblings = &topLevel;
    const SiteTreeItem* item = nullptr;
    for (int index : path) {
        // Website items have no children, so an index past the third level fails here as well.
        if (index < 0 || static_cast<std::size_t>(index) >= siblings->size())
            return nullptr;
        item = &(*siblings)[static_cast<std::size_t>(index)];
        siblings = &item->children;
    }
    return item;
}

// Title and address must match exactly; only the group ignores letter case.
bool SameWebsite(const SiteRecord& a, const SiteRecord& b)
{
    return a.title == b.title && a.url == b.url && GroupNamesEqual(a.group, b.group);
}

// Among the website items, the one of the website: the same id first, else the first equal one.
std::optional<int> FindWebsite(const std::vector<SiteTreeItem>& items, const CSitesList& list, const SiteRecord& website)
{
    std::optional<int> found;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SiteRecord site;
        const int id = ItemSiteIdOf(items[i].data);
        // The record is read from the list because the label alone lacks the address. An item
        // whose id the list does not hold is skipped.
        if (ItemKindOf(items[i].data) != TreeItemKind::Website || list.GetSite(id, site) != id
            || !SameWebsite(site, website))
            continue;
        // The id counts only after the contents matched, since a reload may give it to another
        // website. With equal websites 3 and 7, a key with id 7 finds the second; a key with id 9
        // falls back to the first.
        if (id == website.id)
            return static_cast<int>(i);
        if (!found)
            found = static_cast<int>(i);
    }
    return found;
}

std::optional<int> FindGroup(const SiteTreeItem& root, std::string_view group)
{
    for (std::size_t g = 0; g < root.children.size(); ++g) {
        if (GroupNamesEqual(root.children[g].label, group))
            return static_cast<int>(g);
    }
    return std::nullopt;
}

}  // namespace

// The key holds copies of the group name or record, so it stays usable after the tree and list it
// came from are replaced.
std::optional<SiteTreeItemKey> KeyOfTreeItem(const std::vector<SiteTreeItem>& topLevel, const CSitesList& list,
    const SiteTreePath& path)
{
    const SiteTreeItem* item = path.empty() ? nullptr : ItemAt(topLevel, path);
    if (!item)
        return std::nullopt;
    SiteTreeItemKey key;
    key.path = path;
    key.kind = ItemKindOf(item->data);
    if (key.kind == TreeItemKind::Group) {
        key.group = item->label;
    } else if (key.kind == TreeItemKind::Website) {
        SiteRecord site;
        const int id = ItemSiteIdOf(item->data);
        if (list.GetSite(id, site) != id)
            return std::nullopt;
        key.website = std::move(site);
    }
    return key;
}

std::optional<SiteTreePath> FindTreeItem(const std::vector<SiteTreeItem>& topLevel, const CSitesList& list,
    const SiteTreeItemKey& key)
{
    if (key.path.empty())
        return std::nullopt;
    const int top = key.path.front();
    // This check also proves that topLevel is not empty, which the uses of topLevel[0] below rely
    // on.
    if (top < 0 || static_cast<std::size_t>(top) >= topLevel.size())
        return std::nullopt;
    switch (key.kind) {
    case TreeItemKind::Section:
        // The section items keep their places: "Sites by Group", "All Websites", "Debug ".
        if (key.path.size() != 1)
            return std::nullopt;
        return key.path;
    case TreeItemKind::Group: {
        // Group items exist only under the first top-level item, so a group key from any other
        // branch finds nothing.
        std::optional<int> group = top == 0 ? FindGroup(topLevel[0], key.group) : std::nullopt;
        if (!group)
            return std::nullopt;
        return SiteTreePath{0, *group};
    }
    case TreeItemKind::Website: {
        if (!key.website)
            return std::nullopt;
        // Outside the first branch the websites hang directly below the top-level item, so the
        // path has two steps instead of three.
        if (top != 0) {
            std::optional<int> website = FindWebsite(topLevel[static_cast<std::size_t>(top)].children, list, *key.website);
            if (!website)
                return std::nullopt;
            return SiteTreePath{top, *website};
        }
        // The group is looked up by name because its position may have shifted. A website that has
        // moved to another group counts as gone.
        std::optional<int> group = FindGroup(topLevel[0], key.website->group);
        if (!group)
            return std::nullopt;
        std::optional<int> website = FindWebsite(topLevel[0].children[static_cast<std::size_t>(*group)].children, list,
            *key.website);
        if (!website)
            return std::nullopt;
        return SiteTreePath{0, *group, *website};
    }
    }
    return std::nullopt;
}

TreeContextMenu ChooseContextMenu(std::optional<TreeItemKind> hitKind, bool adminMode)
{
    // No kind means the click hit empty space.
    if (!adminMode || !hitKind)
        return TreeContextMenu::Branches;
    switch (*hitKind) {
    case TreeItemKind::Group:
        return TreeContextMenu::GroupEditing;
    case TreeItemKind::Website:
        return TreeContextMenu::WebsiteEditing;
    case TreeItemKind::Section:
        break;
    }
    return TreeContextMenu::Branches;
}

std::vector<TreeMenuEntry> ContextMenuEntries(TreeContextMenu menu)
{
    std::vector<TreeMenuEntry> entries;
    auto add = [&entries](std::span<const TreeMenuEntry> part) { entries.insert(entries.end(), part.begin(), part.end()); };
    switch (menu) {
    case TreeContextMenu::Branches:
        add(kBranchEntries);
        break;
    case TreeContextMenu::GroupEditing:
        // The group menu has eight entries, two of them separators: five from the branch part,
        // then three of its own.
        add(kBranchEntries);
        add(kGroupEntries);
        break;
    case TreeContextMenu::WebsiteEditing:
        add(kWebsiteEntries);
        break;
    }
    return entries;
}

}  // namespace wayfend
