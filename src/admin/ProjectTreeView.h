// CProjectTreeView: the left pane of the main window, a tree of the allowed websites by group
// and of all websites. Choosing a website opens it in the right pane, choosing the top item
// shows the start page, choosing a group an empty group page. The tree is rebuilt from the
// sites list whenever the list is loaded or saved; its context menus offer expanding and
// collapsing, and in administrator mode the editing commands (see admin/TreeHooks.h).
#pragma once

#include "admin/SiteTreeModel.h"
#include "admin/TreeHooks.h"
#include "core/sites/SiteTree.h"
#include "core/state/ProgramState.h"
#include "toolkit/Commands.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/cellrendererpixbuf.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/menu.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wayfend {

class IRightPane;

enum class BranchAction { Expand, Collapse };
enum class ExpandAll { No, Yes };

class CProjectTreeView : public Gtk::ScrolledWindow, public CCommandTarget {
public:
    // The tree asks the right pane for the view that shows what is chosen. It shows the sites
    // list and administrator mode of the program's state, and hands the toggle and the editing
    // commands to the hooks.
    CProjectTreeView(IRightPane& rightPane, CProgramState& state, TreeHooks hooks);
    ~CProjectTreeView() override;

    // Empties the tree and inserts only "Sites by Group".
    void ResetTree();
    // Fills the tree from the sites list (always right after ResetTree), adds "Debug " in
    // debug mode and expands "Sites by Group"; returns the number of items inserted.
    int BuildTree();
    // Acts on the selected item: the start page, a group page or the website; without force
    // nothing happens when it is the item last acted on.
    void OpenSelectedItem(bool force);
    // Selects "Sites by Group", which opens the start page.
    void SelectRootItem();
    // Scrolls "Sites by Group" to the top and expands it, selecting nothing.
    void ScrollRootToTop();
    // Selects (and so opens) the first item under "Sites by Group" whose label begins with the
    // name, letter case ignored; with ExpandAll::Yes every branch is expanded first.
    void SelectItemByName(const std::string& name, ExpandAll expandAll);
    // Reads the sites list file again, rebuilds the tree and selects its root.
    void ReloadSitesList();
    // The sites list was read again while the program runs: `replaceList` puts the new list in
    // place of the old, and the tree is rebuilt from it with the item that was selected
    // selected again, where the new list still has it; the right pane stays as it is.
    void TakeInSitesList(const std::function<void()>& replaceList);
    // Expands or collapses the item and everything below it; no item means "Sites by Group".
    void ExpandBranch(BranchAction action, Gtk::TreeIter startItem = {});
    // Command 32774: the administration's toggle (TreeHooks).
    void ToggleAdminMode();

    // While off, selection changes are not acted on. The frame switches it off while it moves
    // the focus, and the tree while it rebuilds or selects an item itself.
    bool GetSelectionEnabled() const { return selectionEnabled; }
    void SetSelectionEnabled(bool enabled) { selectionEnabled = enabled; }

    // After a saved edit: the tree reset and built again; then, with an empty name, the root
    // scrolled to the top (nothing selected, the right pane unchanged), otherwise
    // SelectItemByName(name, ExpandAll::Yes).
    void RebuildTree(const std::string& selectName);

    Gtk::TreeView& TreeControl() { return m_tree; }

private:
    // Which branches are open: "Sites by Group", "All Websites", and the groups closed.
    struct BranchesOpen {
        bool root = true;
        bool allWebsites = false;
        std::vector<std::string> closedGroups;
    };
    BranchesOpen OpenBranches();
    // After a build, which opens "Sites by Group" and its groups: the branches as they were, a
    // group found again by its name.
    void OpenBranchesAgain(const BranchesOpen& open);
    void CreateControl();
    void AddCommands();
    // Replaces every row while the control does not watch the model, and finds the section
    // items again.
    void SetContent(std::vector<SiteTreeItem> topLevel);
    TreeItemData DataOf(const Gtk::TreeIter& item) const;
    Gtk::TreeIter SelectedItem();
    Gtk::TreeIter IterAt(const SiteTreePosition& position) const;
    Gtk::TreeIter IterAt(const SiteTreePath& path) const;
    void SelectItem(const Gtk::TreeIter& item);
    void EnsureVisible(const Gtk::TreeIter& item);
    void ExpandSelectedBranchCommand(BranchAction action, Gtk::TreeIter startItem);
    void RunEditCommand(TreeItemKind kind, const TreeEditHook& hook);

    // Where the item's label is drawn in the bin window (left edge, width), and how wide its
    // whole text would be.
    struct LabelExtent {
        int left = 0;
        int width = 0;
        int textWidth = 0;
    };
    LabelExtent LabelExtentOf(const Gtk::TreePath& path, const Gtk::TreeIter& item);
    bool IsLabelClick(const GdkEventButton* event, const Gtk::TreeIter& item);
    bool IsSecondClickOfDouble(const GdkEventButton* event);
    void ShowContextMenu(const GdkEventButton* event);

    void on_selection_changed();
    bool on_tree_button_press(GdkEventButton* event);
    void on_row_activated(const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn* column);
    bool on_tree_query_tooltip(int x, int y, bool keyboardTooltip, const Glib::RefPtr<Gtk::Tooltip>& tooltip);

    IRightPane& m_rightPane;
    CProgramState& m_state;
    TreeHooks m_hooks;
    std::unique_ptr<CSiteTreeModel> m_sites;
    Glib::RefPtr<Gtk::TreeModel> m_model;  // the rows of m_sites
    Gtk::TreeView m_tree;
    Gtk::TreeViewColumn m_column;
    Gtk::CellRendererPixbuf m_imageRenderer;
    Gtk::CellRendererText m_textRenderer;
    std::unique_ptr<Gtk::Menu> m_contextMenu;

    // The tree's item images: 0 a blank page, 1 a page with lines.
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> imageList;
    bool showImages = false;
    bool treeBuilt = false;
    bool selectionEnabled = true;
    std::string rootLabel;
    Gtk::TreeIter lastSelectedItem;
    Gtk::TreeIter contextItem;
    Gtk::TreeIter rootItem;
    Gtk::TreeIter allWebsitesItem;
    Gtk::TreeIter debugItem;

    // Raised by every reset, so a context menu opened before it knows its item is gone.
    unsigned m_nTreeGeneration = 0;
    // The last left press, to tell the second press of a double click.
    guint32 m_lastPressTime = 0;
    double m_lastPressX = 0;
    double m_lastPressY = 0;
};

}  // namespace wayfend
