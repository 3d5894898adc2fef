#include "admin/ProjectTreeView.h"

#include "browse/WFDBrowseView.h"
#include "core/sites/SitesList.h"
#include "core/support/CommandIds.h"
#include "core/support/Translation.h"
#include "frame/RightPane.h"
#include "toolkit/Accessibility.h"
#include "toolkit/Utf8.h"
#include "toolkit/WaitCursor.h"

#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/settings.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

namespace wayfend {

namespace {

// --- Item images ---

inline constexpr int kImageWidth = 18;
inline constexpr int kImageHeight = 15;
// Image 0 is a blank page, image 1 a page carrying text lines.
inline constexpr char kBlankPageImage[] = "/org/wayfend/artwork/tree-page.png";
inline constexpr char kLinedPageImage[] = "/org/wayfend/artwork/tree-page-lined.png";

// An item image from the program's resources; a see-through one of the same size when it
// cannot be loaded, so every row keeps its layout.
Glib::RefPtr<Gdk::Pixbuf> LoadPageImage(const char* resource)
{
    try {
        Glib::RefPtr<Gdk::Pixbuf> image = Gdk::Pixbuf::create_from_resource(resource);
        if (image && image->get_width() == kImageWidth && image->get_height() == kImageHeight)
            return image;
        std::cerr << "The sites tree's image " << resource << " has not the size of a row's image.\n";
    } catch (const Glib::Error& error) {
        std::cerr << "The sites tree's image " << resource << " could not be loaded: " << error.what() << '\n';
    }
    Glib::RefPtr<Gdk::Pixbuf> blank =
        Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, /*has_alpha=*/true, 8, kImageWidth, kImageHeight);
    blank->fill(0);
    return blank;
}

// Switches the tree's selection handling off for a while and back to what it was.
class SelectionSuspended {
public:
    explicit SelectionSuspended(CProjectTreeView& tree)
        : m_tree(tree)
        , m_previous(tree.GetSelectionEnabled())
    {
        tree.SetSelectionEnabled(false);
    }
    ~SelectionSuspended() { m_tree.SetSelectionEnabled(m_previous); }
    SelectionSuspended(const SelectionSuspended&) = delete;
    SelectionSuspended& operator=(const SelectionSuspended&) = delete;

private:
    CProjectTreeView& m_tree;
    bool m_previous;
};

// Whether two places name the same item. Compared by hand: the toolkit's own comparison
// asserts that both places come from one model, which a place that names no item does not.
bool SameItem(const Gtk::TreeIter& a, const Gtk::TreeIter& b)
{
    if (!a || !b)
        return !a && !b;
    return a.gobj()->stamp == b.gobj()->stamp && a.gobj()->user_data == b.gobj()->user_data;
}

}  // namespace

CProjectTreeView::CProjectTreeView(IRightPane& rightPane, CProgramState& state, TreeHooks hooks)
    : m_rightPane(rightPane)
    , m_state(state)
    , m_hooks(std::move(hooks))
    , showImages(state.settingsStore.GetInt("Setup", "DisplayImagesInTree", 0) != 0)
{
    CreateControl();
    AddCommands();
}

CProjectTreeView::~CProjectTreeView() = default;

void CProjectTreeView::CreateControl()
{
    for (const char* resource : {kBlankPageImage, kLinedPageImage})
        imageList.push_back(LoadPageImage(resource));

    m_sites = std::make_unique<CSiteTreeModel>(imageList);
    m_model = m_sites->Model();
    m_tree.set_model(m_model);
    NameControl(m_tree, _("Websites"), _("The websites you may visit, by group. Choose one to open it."));
    m_tree.set_headers_visible(false);
    m_tree.set_enable_tree_lines(true);
    m_tree.set_enable_search(false);
    m_tree.get_selection()->set_mode(Gtk::SELECTION_SINGLE);
    // The images are shown only when the setting asks for them.
    if (showImages) {
        m_column.pack_start(m_imageRenderer, /*expand=*/false);
        m_column.add_attribute(m_imageRenderer, "pixbuf", CSiteTreeModel::kImageColumn);
    }
    // A label wider than the pane ends in "..." and shows whole in its tooltip.
    m_textRenderer.property_ellipsize() = Pango::ELLIPSIZE_END;
    m_column.pack_start(m_textRenderer, /*expand=*/true);
    m_column.add_attribute(m_textRenderer, "text", CSiteTreeModel::kTextColumn);
    // Every row is as high as the first and the column as wide as the pane, so the control
    // measures no row to lay the tree out: a list of 32 767 websites would otherwise be
    // measured row by row before its window could be drawn.
    m_column.set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    // The column asks for no width of its own and takes what the pane gives, however narrow
    // the administrator drags it: the labels are cut with "..." rather than scrolled.
    m_column.set_fixed_width(1);
    m_column.set_expand(true);
    m_tree.append_column(m_column);
    m_tree.set_fixed_height_mode(true);
    m_tree.set_has_tooltip(true);
    m_tree.signal_query_tooltip().connect(sigc::mem_fun(*this, &CProjectTreeView::on_tree_query_tooltip));

    m_tree.get_selection()->signal_changed().connect(sigc::mem_fun(*this, &CProjectTreeView::on_selection_changed));
    // Before the control's own handling: a click on the selected label, and right clicks, stop here.
    m_tree.signal_button_press_event().connect(
        sigc::mem_fun(*this, &CProjectTreeView::on_tree_button_press), /*after=*/false);
    m_tree.signal_row_activated().connect(sigc::mem_fun(*this, &CProjectTreeView::on_row_activated));

    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    set_shadow_type(Gtk::SHADOW_IN);
    add(m_tree);
    show_all();
}

void CProjectTreeView::AddCommands()
{
    AddCommand(cmd::kExpandBranch,
        [this] { ExpandSelectedBranchCommand(BranchAction::Expand, SelectedItem()); });
    AddCommand(cmd::kExpandAll, [this] { ExpandSelectedBranchCommand(BranchAction::Expand, rootItem); });
    AddCommand(cmd::kCollapseBranch, [this] { ExpandBranch(BranchAction::Collapse, SelectedItem()); });
    AddCommand(cmd::kCollapseAll, [this] { ExpandBranch(BranchAction::Collapse, rootItem); });
    AddCommand(cmd::kToggleAdminMode, [this] { ToggleAdminMode(); });
    AddCommand(cmd::kLoadSitesList, [this] { ReloadSitesList(); });

    auto adminOnly = [this](CCmdUI& ui) { ui.enabled = m_state.adminMode; };
    AddCommand(
        cmd::kChangeWebsite, [this] { RunEditCommand(TreeItemKind::Website, m_hooks.changeWebsite); },
        adminOnly);
    AddCommand(
        cmd::kDeleteWebsite, [this] { RunEditCommand(TreeItemKind::Website, m_hooks.deleteWebsite); },
        adminOnly);
    // The group commands stay enabled; outside administrator mode they do nothing.
    AddCommand(cmd::kRenameGroup, [this] { RunEditCommand(TreeItemKind::Group, m_hooks.renameGroup); });
    AddCommand(cmd::kDeleteGroup, [this] { RunEditCommand(TreeItemKind::Group, m_hooks.deleteGroup); });
}

// --- Building ---

void CProjectTreeView::SetContent(std::vector<SiteTreeItem> topLevel)
{
    // Replaced while the control does not watch the model: it then reads only the new top
    // level when it is given the model again, and follows no change row by row.
    m_tree.unset_model();
    m_sites->SetContent(std::move(topLevel));
    m_tree.set_model(m_model);
    Gtk::TreeModel::Children top = m_model->children();
    rootItem = top.size() > 0 ? top[0] : Gtk::TreeIter();
    allWebsitesItem = top.size() > 1 ? top[1] : Gtk::TreeIter();
    debugItem = top.size() > 2 ? top[2] : Gtk::TreeIter();
}

void CProjectTreeView::ResetTree()
{
    selectionEnabled = false;
    ++m_nTreeGeneration;
    contextItem = Gtk::TreeIter();
    SetContent({SiteTreeItem{_(kRootLabel), MakeTreeItemData(TreeItemKind::Section), {}}});
    m_tree.queue_draw();

    rootLabel = _(kRootLabel);
    treeBuilt = true;
    lastSelectedItem = rootItem;
    selectionEnabled = true;
}

int CProjectTreeView::BuildTree()
{
    lastSelectedItem = contextItem = Gtk::TreeIter();
    const SiteTreeOptions options{.adminMode = m_state.adminMode, .debugMode = m_state.debugLevel > 0};
    SiteTree content = m_state.sitesList ? BuildSiteTree(*m_state.sitesList, options) : SiteTree{};
    if (!m_state.sitesList)
        content.hasDebugItem = options.debugMode;

    // The rows below "Sites by Group", then "All Websites" with its rows, then "Debug ".
    int inserted = 1;
    for (const SiteTreeItem& group : content.root.children)
        inserted += 1 + static_cast<int>(group.children.size());
    inserted += static_cast<int>(content.allWebsites.children.size());
    std::vector<SiteTreeItem> topLevel;
    topLevel.push_back(std::move(content.root));
    topLevel.push_back(std::move(content.allWebsites));
    if (content.hasDebugItem) {
        topLevel.push_back(SiteTreeItem{_(kDebugLabel), MakeTreeItemData(TreeItemKind::Section), {}});
        ++inserted;
    }
    {
        // Nothing is selected after a reset, so no selection is lost.
        SelectionSuspended suspended(*this);
        SetContent(std::move(topLevel));
    }
    ExpandBranch(BranchAction::Expand, rootItem);
    return inserted;
}

// --- Acting on the selection ---

TreeItemData CProjectTreeView::DataOf(const Gtk::TreeIter& item) const
{
    return item ? CSiteTreeModel::ItemOf(item).data : 0;
}

Gtk::TreeIter CProjectTreeView::SelectedItem()
{
    return m_tree.get_selection()->get_selected();
}

void CProjectTreeView::OpenSelectedItem(bool force)
{
    if (!selectionEnabled)
        return;
    contextItem = Gtk::TreeIter();
    Gtk::TreeIter item = SelectedItem();
    if (!force && SameItem(item, lastSelectedItem))
        return;
    lastSelectedItem = item;
    if (!treeBuilt)
        return;

    const TreeItemData data = DataOf(item);
    const TreeItemKind kind = ItemKindOf(data);
    if (CWFDBrowseView* view = m_rightPane.BrowserView(); view && kind != TreeItemKind::Website)
        view->ResetToBlank();

    if (item && SameItem(item, rootItem)) {
        m_rightPane.ReplaceRightView(RightView::WelcomePage);
    } else if (kind == TreeItemKind::Group) {
        m_rightPane.ReplaceRightView(RightView::EmptyPage);
    } else if (kind == TreeItemKind::Website) {
        // A website that has gone since the tree was built opens nothing.
        SiteRecord site;
        const int id = ItemSiteIdOf(data);
        if (m_state.sitesList && m_state.sitesList->GetSite(id, site) == id)
            m_rightPane.ReplaceRightView(RightView::Browser, site.url);
    }
}

void CProjectTreeView::SelectItem(const Gtk::TreeIter& item)
{
    // Moving the cursor selects the row and keeps keyboard moves going from there.
    m_tree.set_cursor(m_model->get_path(item));
}

void CProjectTreeView::EnsureVisible(const Gtk::TreeIter& item)
{
    if (!item)
        return;
    Gtk::TreePath path = m_model->get_path(item);
    Gtk::TreePath parent = path;
    if (parent.size() > 1 && parent.up())
        m_tree.expand_to_path(parent);
    m_tree.scroll_to_row(path);
}

Gtk::TreeIter CProjectTreeView::IterAt(const SiteTreePosition& position) const
{
    Gtk::TreeIter item = rootItem->children()[position.group];
    if (position.website >= 0)
        item = item->children()[position.website];
    return item;
}

Gtk::TreeIter CProjectTreeView::IterAt(const SiteTreePath& path) const
{
    Gtk::TreePath place;
    for (int index : path)
        place.push_back(index);
    return m_model->get_iter(place);
}

void CProjectTreeView::SelectRootItem()
{
    if (rootItem)
        SelectItem(rootItem);
}

void CProjectTreeView::ScrollRootToTop()
{
    if (!rootItem)
        return;
    Gtk::TreePath path = m_model->get_path(rootItem);
    m_tree.scroll_to_row(path, 0.0);
    m_tree.expand_row(path, /*open_all=*/false);
}

void CProjectTreeView::SelectItemByName(const std::string& name, ExpandAll expandAll)
{
    if (expandAll == ExpandAll::Yes)
        ExpandSelectedBranchCommand(BranchAction::Expand, rootItem);
    if (!rootItem)
        return;
    std::optional<SiteTreePosition> position = FindItemByName(CSiteTreeModel::ItemOf(rootItem), name);
    if (!position)
        return;
    Gtk::TreeIter item = IterAt(*position);
    if (SameItem(item, lastSelectedItem)) {
        lastSelectedItem = Gtk::TreeIter();
        OpenSelectedItem(/*force=*/true);
        return;
    }
    // The selection notification opens it.
    EnsureVisible(item);
    SelectItem(item);
}

void CProjectTreeView::ReloadSitesList()
{
    CWaitCursorScope wait(m_state);
    if (CWFDBrowseView* view = m_rightPane.BrowserView())
        view->ResetToBlank();
    // A missing or empty file gives an empty tree; the result is not examined.
    if (m_state.sitesList)
        m_state.sitesList->Load(m_state.settings.sitesFilePath);
    ResetTree();
    BuildTree();
    if (CWFDBrowseView* view = m_rightPane.BrowserView())
        view->UpdateAdminControls();
    SelectRootItem();
}

CProjectTreeView::BranchesOpen CProjectTreeView::OpenBranches()
{
    BranchesOpen open;
    if (!rootItem)
        return open;
    open.root = m_tree.row_expanded(m_model->get_path(rootItem));
    open.allWebsites = allWebsitesItem && m_tree.row_expanded(m_model->get_path(allWebsitesItem));
    for (const Gtk::TreeIter& group : rootItem->children()) {
        if (!m_tree.row_expanded(m_model->get_path(group)))
            open.closedGroups.push_back(CSiteTreeModel::ItemOf(group).label);
    }
    return open;
}

void CProjectTreeView::OpenBranchesAgain(const BranchesOpen& open)
{
    if (!rootItem)
        return;
    // The build opened "Sites by Group" and every group in it.
    if (!open.root)
        m_tree.collapse_row(m_model->get_path(rootItem));
    for (const Gtk::TreeIter& group : rootItem->children()) {
        const std::string& label = CSiteTreeModel::ItemOf(group).label;
        if (std::any_of(open.closedGroups.begin(), open.closedGroups.end(),
                [&label](const std::string& closed) { return GroupNamesEqual(closed, label); }))
            m_tree.collapse_row(m_model->get_path(group));
    }
    if (open.allWebsites && allWebsitesItem)
        m_tree.expand_row(m_model->get_path(allWebsitesItem), /*open_all=*/false);
}

void CProjectTreeView::TakeInSitesList(const std::function<void()>& replaceList)
{
    // The selected item is known by what it shows in the old list, which the new one numbers
    // afresh; the branches the user opened and closed by their names.
    std::optional<SiteTreeItemKey> selected;
    if (Gtk::TreeIter item = SelectedItem(); item && m_state.sitesList) {
        SiteTreePath path;
        for (int index : m_model->get_path(item))
            path.push_back(index);
        selected = KeyOfTreeItem(m_sites->TopLevel(), *m_state.sitesList, path);
    }
    const BranchesOpen open = OpenBranches();
    replaceList();
    ResetTree();
    BuildTree();
    OpenBranchesAgain(open);
    std::optional<SiteTreePath> found;
    if (selected && m_state.sitesList)
        found = FindTreeItem(m_sites->TopLevel(), *m_state.sitesList, *selected);
    if (!found)
        return;
    // Selected again without being opened again: the page on screen stays.
    Gtk::TreeIter item = IterAt(*found);
    SelectionSuspended suspended(*this);
    EnsureVisible(item);
    SelectItem(item);
    lastSelectedItem = item;
}

void CProjectTreeView::ToggleAdminMode()
{
    if (m_hooks.toggleAdminMode)
        m_hooks.toggleAdminMode();
}

// --- Branches ---

void CProjectTreeView::ExpandBranch(BranchAction action, Gtk::TreeIter startItem)
{
    CWaitCursorScope wait(m_state);
    if (!startItem)
        startItem = rootItem;
    if (!startItem)
        return;
    // The control opens a row and everything below it in one pass. Closing a row forgets
    // what was open below it, so the rows below are closed with it.
    const Gtk::TreePath path = m_model->get_path(startItem);
    if (action == BranchAction::Expand)
        m_tree.expand_row(path, /*open_all=*/true);
    else
        m_tree.collapse_row(path);
    m_tree.queue_draw();
}

void CProjectTreeView::ExpandSelectedBranchCommand(BranchAction action, Gtk::TreeIter startItem)
{
    ExpandBranch(action, std::move(startItem));
    EnsureVisible(SelectedItem());
}

// --- Editing commands ---

void CProjectTreeView::RunEditCommand(TreeItemKind kind, const TreeEditHook& hook)
{
    if (!m_state.adminMode)
        return;
    Gtk::TreeIter target = contextItem ? contextItem : SelectedItem();
    if (!target)
        return;
    if (!SameItem(target, lastSelectedItem)) {
        // Selected so the administrator sees what is edited; the right pane stays as it is.
        SelectionSuspended suspended(*this);
        SelectItem(target);
    }
    const TreeItemData data = DataOf(target);
    if (ItemKindOf(data) != kind || !hook)
        return;
    const TreeItemTarget item{kind, ItemSiteIdOf(data), CSiteTreeModel::ItemOf(target).label};
    // The hook's dialog may rebuild the tree; then the right-clicked item is gone anyway.
    if (hook(item) == 1)
        contextItem = Gtk::TreeIter();
}

void CProjectTreeView::RebuildTree(const std::string& selectName)
{
    ResetTree();
    BuildTree();
    if (selectName.empty())
        ScrollRootToTop();
    else
        SelectItemByName(selectName, ExpandAll::Yes);
}

// --- Mouse ---

bool CProjectTreeView::IsSecondClickOfDouble(const GdkEventButton* event)
{
    Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
    const guint32 interval = settings ? static_cast<guint32>(settings->property_gtk_double_click_time()) : 400;
    const double distance = settings ? settings->property_gtk_double_click_distance() : 5;
    const bool second = m_lastPressTime != 0 && event->time - m_lastPressTime <= interval
        && std::abs(event->x - m_lastPressX) <= distance && std::abs(event->y - m_lastPressY) <= distance;
    // A third press starts a new pair.
    m_lastPressTime = second ? 0 : event->time;
    m_lastPressX = event->x;
    m_lastPressY = event->y;
    return second;
}

CProjectTreeView::LabelExtent CProjectTreeView::LabelExtentOf(const Gtk::TreePath& path, const Gtk::TreeIter& item)
{
    Gdk::Rectangle cell;
    m_tree.get_cell_area(path, m_column, cell);
    m_column.cell_set_cell_data(m_model, item, /*is_expander=*/false, /*is_expanded=*/false);
    int start = 0, width = 0;
    if (!m_column.get_cell_position(m_textRenderer, start, width))
        return {};
    int minimum = 0, natural = 0;
    m_textRenderer.get_preferred_width(m_tree, minimum, natural);
    // The cell's position is worked out for the column's whole width; a row below another is
    // indented, and its label has only what is left of the cell.
    return {cell.get_x() + start, std::max(0, std::min(width, cell.get_width() - start)), natural};
}

bool CProjectTreeView::IsLabelClick(const GdkEventButton* event, const Gtk::TreeIter& item)
{
    Gtk::TreePath path;
    Gtk::TreeViewColumn* column = nullptr;
    int cellX = 0, cellY = 0;
    if (event->window != m_tree.get_bin_window()->gobj()
        || !m_tree.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), path, column, cellX, cellY)
        || path != m_model->get_path(item) || column != &m_column)
        return false;
    Gdk::Rectangle cell;
    m_tree.get_cell_area(path, m_column, cell);
    // The text's own width, not the room its cell was given.
    const LabelExtent label = LabelExtentOf(path, item);
    const int right = label.left + std::min(label.width, label.textWidth);
    return event->x >= label.left && event->x < right && event->y >= cell.get_y()
        && event->y < cell.get_y() + cell.get_height();
}

void CProjectTreeView::ShowContextMenu(const GdkEventButton* event)
{
    contextItem = Gtk::TreeIter();
    Gtk::TreePath hitPath;
    std::optional<TreeItemKind> hitKind;
    if (m_tree.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), hitPath))
        hitKind = ItemKindOf(DataOf(m_model->get_iter(hitPath)));

    m_contextMenu = std::make_unique<Gtk::Menu>();
    for (const TreeMenuEntry& entry : ContextMenuEntries(ChooseContextMenu(hitKind, m_state.adminMode))) {
        if (entry.id == 0) {
            m_contextMenu->append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
            continue;
        }
        auto* menuItem = Gtk::manage(new Gtk::MenuItem(_(entry.text)));
        // The chosen command runs later, on the item that was right-clicked (if it is still there).
        menuItem->signal_activate().connect([this, id = entry.id, hitPath, hit = hitKind.has_value(),
                                                generation = m_nTreeGeneration] {
            contextItem = hit && generation == m_nTreeGeneration ? m_model->get_iter(hitPath) : Gtk::TreeIter();
            PostCommand(*this, id);
        });
        m_contextMenu->append(*menuItem);
    }
    m_contextMenu->attach_to_widget(m_tree);
    m_contextMenu->show_all();
    m_contextMenu->popup_at_pointer(reinterpret_cast<const GdkEvent*>(event));
}

bool CProjectTreeView::on_tree_button_press(GdkEventButton* event)
{
    if (event->type != GDK_BUTTON_PRESS)
        return false;
    if (event->button == GDK_BUTTON_SECONDARY) {
        // The right click itself does not change the selection.
        ShowContextMenu(event);
        return true;
    }
    if (event->button != GDK_BUTTON_PRIMARY)
        return false;
    const bool secondOfDouble = IsSecondClickOfDouble(event);
    Gtk::TreeIter selected = SelectedItem();
    if (secondOfDouble || !selected || !IsLabelClick(event, selected))
        return false;
    // A click on the selected item's label opens it again, and goes no further.
    OpenSelectedItem(/*force=*/true);
    return true;
}

void CProjectTreeView::on_selection_changed()
{
    OpenSelectedItem(/*force=*/false);
}

bool CProjectTreeView::on_tree_query_tooltip(
    int x, int y, bool keyboardTooltip, const Glib::RefPtr<Gtk::Tooltip>& tooltip)
{
    Gtk::TreeIter item;
    if (!m_tree.get_tooltip_context_iter(x, y, keyboardTooltip, item) || !item)
        return false;
    // Only a label cut short needs its whole text shown.
    const Gtk::TreePath path = m_model->get_path(item);
    const LabelExtent label = LabelExtentOf(path, item);
    if (label.textWidth <= label.width)
        return false;
    // Plain text: a title may hold characters that markup would read as tags.
    tooltip->set_text(ToDisplayText(CSiteTreeModel::ItemOf(item).label));
    m_tree.set_tooltip_row(tooltip, path);
    return true;
}

void CProjectTreeView::on_row_activated(const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*)
{
    // A double click (or Enter) opens or closes a branch, as in other trees of the desktop.
    if (m_tree.row_expanded(path))
        m_tree.collapse_row(path);
    else
        m_tree.expand_row(path, /*open_all=*/false);
}

}  // namespace wayfend
