// Where the sites tree hands over to the administration: the administrator-mode toggle
// (command 32774) and the four editing commands of its context menus, handed to the tree by
// whoever makes it. A hook left empty does nothing.
//
// Before an editing hook runs, the tree has checked that administrator mode is on, chosen the
// target (the right-clicked item, else the selected one; without either the hook is not
// called), selected it with selection handling suspended when it is not the item last acted
// on (so the right pane stays as it is), and checked its kind: a website for Change and
// Delete Website, a group for Rename and Delete Group. The hook returns 1 once its dialog or
// question has been shown, which makes the tree forget the right-clicked item, and 0 when it
// stopped before that (the website has gone, for instance).
#pragma once

#include "core/sites/SiteTree.h"

#include <functional>
#include <string>

namespace wayfend {

// The item an editing command acts on.
struct TreeItemTarget {
    TreeItemKind kind = TreeItemKind::Section;
    int siteId = 0;     // a website's id, 0 for other items
    std::string label;  // the item's text as the sites list holds it (a group's name)
};

using TreeHook = std::function<void()>;
using TreeEditHook = std::function<int(const TreeItemTarget& target)>;

struct TreeHooks {
    TreeHook toggleAdminMode;    // 32774, Ctrl+Shift+T
    TreeEditHook changeWebsite;  // 32789 "Change Website..."
    TreeEditHook deleteWebsite;  // 32788 "Delete Website..."
    TreeEditHook renameGroup;    // 32792 "Rename Group..."
    TreeEditHook deleteGroup;    // 32791 "Delete Group..."
};

}  // namespace wayfend
