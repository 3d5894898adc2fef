#include "sites/SiteTree.h"

#include "sites/LetterCase.h"
#include "support/CommandIds.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <unordered_map>

namespace wayfend {

namespace {

// An item with the key it is sorted by, worked out once.
struct KeyedItem {
    std::string key;
    SiteTreeItem item;
};

// Sorted insertion of the items one after another puts each after those equal to it, which is
// what a stable sort of the insertion order gives. The order is sorted, not the items, so each
// item is moved once.
std::vector<SiteTreeItem> SortedAsInserted(std::vector<KeyedItem>&& keyed)
{
    std::vector<std::size_t> order(keyed.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(
        order.begin(), order.end(), [&keyed](std::size_t a, std::size_t b) { return keyed[a].key < keyed[b].key; });
    std::vector<SiteTreeItem> items;
    items.reserve(keyed.size());
    for (std::size_t index : order)
        items.push_back(std::move(keyed[index].item));
    return items;
}

bool IsShown(const SiteRecord& site, const SiteTreeOptions& options)
{
    return options.adminMode || !IsAdminGroup(site.group);
}

// The group items under "Sites by Group", each with its websites, while they are collected.
class GroupCollector {
public:
    void Add(const SiteRecord& site)
    {
        std::string groupKey = LetterCaseKey(site.group);
        auto [it, isNew] = m_index.try_emplace(groupKey, m_groups.size());
        if (isNew)
            m_groups.push_back({std::move(groupKey), {site.group, MakeTreeItemData(TreeItemKind::Group), {}}});
        m_websites.resize(m_groups.size());
        m_websites[it->second].push_back(
            {LetterCaseKey(site.title), {site.title, MakeTreeItemData(TreeItemKind::Website, site.id), {}}});
    }

    std::vector<SiteTreeItem> TakeSorted()
    {
        for (std::size_t i = 0; i < m_groups.size(); ++i)
            m_groups[i].item.children = SortedAsInserted(std::move(m_websites[i]));
        return SortedAsInserted(std::move(m_groups));
    }

private:
    std::vector<KeyedItem> m_groups;
    std::vector<std::vector<KeyedItem>> m_websites;  // parallel to m_groups until sorted
    std::unordered_map<std::string, std::size_t> m_index;
};

constexpr TreeMenuEntry kBranchEntries[] = {
    {cmd::kExpandBranch, "Expand Highlighted Branch"},
    {cmd::kCollapseBranch, "Collapse Highlighted Branch"},
    {0, nullptr},
    {cmd::kCollapseAll, "Collapse All Branches"},
    {cmd::kExpandAll, "Expand All Branches"},
};
constexpr TreeMenuEntry kGroupEntries[] = {
    {0, nullptr},
    {cmd::kRenameGroup, "Rename Group..."},
    {cmd::kDeleteGroup, "Delete Group..."},
};
constexpr TreeMenuEntry kWebsiteEntries[] = {
    {cmd::kChangeWebsite, "Change Website..."},
    {cmd::kDeleteWebsite, "Delete Website..."},
};

}  // namespace

std::string FormatAllWebsitesLabel(std::string_view title, std::string_view group)
{
    std::string label;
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
    return LetterCaseKey(a) < LetterCaseKey(b);
}

bool LabelBeginsWith(std::string_view label, std::string_view name)
{
    return BeginsWithIgnoringLetterCase(label, name);
}

SiteTree BuildSiteTree(const CSitesList& list, const SiteTreeOptions& options)
{
    SiteTree tree;
    tree.root = {kRootLabel, MakeTreeItemData(TreeItemKind::Section), {}};
    tree.allWebsites = {kAllWebsitesLabel, MakeTreeItemData(TreeItemKind::Section), {}};
    tree.hasDebugItem = options.debugMode;

    // The tree shows ids 1 .. the last loaded id, which after every load are all websites.
    const int lastId = list.LastLoadedId();
    GroupCollector groups;
    std::vector<KeyedItem> all;
    for (const auto& [id, site] : list.Sites()) {
        if (id < 1 || id > lastId)
            continue;
        if (!IsShown(site, options))
            continue;
        groups.Add(site);
        std::string label = FormatAllWebsitesLabel(site.title, site.group);
        std::string key = LetterCaseKey(label);
        all.push_back({std::move(key), {std::move(label), MakeTreeItemData(TreeItemKind::Website, id), {}}});
    }
    tree.root.children = groups.TakeSorted();
    tree.allWebsites.children = SortedAsInserted(std::move(all));
    return tree;
}

std::optional<SiteTreePosition> FindItemByName(const SiteTree& tree, std::string_view name)
{
    return FindItemByName(tree.root, name);
}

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

TreeContextMenu ChooseContextMenu(std::optional<TreeItemKind> hitKind, bool adminMode)
{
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
