#include "admin/ProjectTreeView.h"

#include "browse/BrowseGlobals.h"
#include "browse/WFDBrowseView.h"
#include "frame/RightPane.h"
#include "settings/AppSettings.h"
#include "settings/SettingsAccess.h"
#include "sites/SitesList.h"
#include "support/CommandIds.h"
#include "toolkit/Utf8.h"
#include "toolkit/WaitCursor.h"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/settings.h>

#include <cmath>

namespace wayfend {

namespace {

TreeHooks g_treeHooks;

// --- Item images ---

inline constexpr int kImageWidth = 18;
inline constexpr int kImageHeight = 15;
inline constexpr int kBlankPageImage = 0;
inline constexpr int kLinedPageImage = 1;

// A page of 10 x 13 pixels with a folded top-right corner; the lined one carries four text lines.
Glib::RefPtr<Gdk::Pixbuf> DrawPageImage(int image)
{
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kImageWidth, kImageHeight);
    auto cr = Cairo::Context::create(surface);
    cr->set_antialias(Cairo::ANTIALIAS_NONE);
    constexpr double kLeft = 4.5, kTop = 1.5, kRight = 14.5, kBottom = 14.5, kFold = 3;
    cr->move_to(kLeft, kTop);
    cr->line_to(kRight - kFold, kTop);
    cr->line_to(kRight, kTop + kFold);
    cr->line_to(kRight, kBottom);
    cr->line_to(kLeft, kBottom);
    cr->close_path();
    cr->set_source_rgb(1, 1, 1);
    cr->fill_preserve();
    cr->set_source_rgb(0.35, 0.35, 0.4);
    cr->set_line_width(1);
    cr->stroke();
    cr->move_to(kRight - kFold, kTop);
    cr->line_to(kRight - kFold, kTop + kFold);
    cr->line_to(kRight, kTop + kFold);
    cr->stroke();
    if (image == kLinedPageImage) {
        cr->set_source_rgb(0.2, 0.4, 0.75);
        for (double y = kTop + 4; y < kBottom - 1; y += 2) {
            cr->move_to(kLeft + 2, y + 0.5);
            cr->line_to(kRight - 2, y + 0.5);
        }
        cr->stroke();
    }
    return Gdk::Pixbuf::create(surface, 0, 0, kImageWidth, kImageHeight);
}

// Every item is at most two levels below any other; five levels cover the tree with room.
constexpr int kBranchDepth = 5;

class WaitCursorScope {
public:
    WaitCursorScope() { DoWaitCursor(WaitCursorStep::Begin); }
    ~WaitCursorScope() { DoWaitCursor(WaitCursorStep::End); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

// Switches the tree's selection handling off for a while and back to what it was.
class SelectionSuspended {
public:
    explicit SelectionSuspended(CProjectTreeView& tree)
        : m_tree(tree)
        , m_previous(tree.GetSelectionEnabled())
    {
        tree.SetSelectionEnabled(0);
    }
    ~SelectionSuspended() { m_tree.SetSelectionEnabled(m_previous); }
    SelectionSuspended(const SelectionSuspended&) = delete;
    SelectionSuspended& operator=(const SelectionSuspended&) = delete;

private:
    CProjectTreeView& m_tree;
    int m_previous;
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

void SetTreeHooks(TreeHooks hooks)
{
    g_treeHooks = std::move(hooks);
}

CProjectTreeView::Columns::Columns()
{
    add(text);
    add(label);
    add(data);
    add(image);
}

CProjectTreeView::CProjectTreeView(IRightPane& rightPane)
    : m_rightPane(rightPane)
    , showImages(GetSettingInt("Setup", "DisplayImagesInTree", 0))
{
    CreateControl();
    AddCommands();
}

CProjectTreeView::~CProjectTreeView() = default;

void CProjectTreeView::CreateControl()
{
    imageList = {DrawPageImage(kBlankPageImage), DrawPageImage(kLinedPageImage)};

    m_store = Gtk::TreeStore::create(m_columns);
    m_tree.set_model(m_store);
    m_tree.set_headers_visible(false);
    m_tree.set_enable_tree_lines(true);
    m_tree.set_enable_search(false);
    m_tree.get_selection()->set_mode(Gtk::SELECTION_SINGLE);
    // The images are shown only when the setting asks for them.
    if (showImages) {
        m_column.pack_start(m_imageRenderer, /*expand=*/false);
        m_column.add_attribute(m_imageRenderer.property_pixbuf(), m_columns.image);
    }
    m_column.pack_start(m_textRenderer, /*expand=*/false);
    m_column.add_attribute(m_textRenderer.property_text(), m_columns.text);
    m_tree.append_column(m_column);

    m_tree.get_selection()->signal_changed().connect(sigc::mem_fun(*this, &CProjectTreeView::on_selection_changed));
    // Before the control's own handling: a click on the selected label, and right clicks, stop here.
    m_tree.signal_button_press_event().connect(
        sigc::mem_fun(*this, &CProjectTreeView::on_tree_button_press), /*after=*/false);
    m_tree.signal_row_activated().connect(sigc::mem_fun(*this, &CProjectTreeView::on_row_activated));

    set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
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

    auto adminOnly = [](CCmdUI& ui) { ui.enabled = g_bAdminMode == 1; };
    AddCommand(
        cmd::kChangeWebsite, [this] { RunEditCommand(TreeItemKind::Website, g_treeHooks.changeWebsite); },
        adminOnly);
    AddCommand(
        cmd::kDeleteWebsite, [this] { RunEditCommand(TreeItemKind::Website, g_treeHooks.deleteWebsite); },
        adminOnly);
    // The group commands stay enabled; outside administrator mode they do nothing.
    AddCommand(cmd::kRenameGroup, [this] { RunEditCommand(TreeItemKind::Group, g_treeHooks.renameGroup); });
    AddCommand(cmd::kDeleteGroup, [this] { RunEditCommand(TreeItemKind::Group, g_treeHooks.deleteGroup); });
}

// --- Building ---

Gtk::TreeIter CProjectTreeView::AppendTopLevelItem(const SiteTreeItem& item, int image)
{
    Gtk::TreeIter row = m_store->append();
    SetItem(row, item, image);
    return row;
}

void CProjectTreeView::SetItem(const Gtk::TreeIter& row, const SiteTreeItem& item, int image)
{
    (*row)[m_columns.text] = ToDisplayText(item.label);
    (*row)[m_columns.label] = item.label;
    (*row)[m_columns.data] = item.data;
    (*row)[m_columns.image] = imageList[image];
}

int CProjectTreeView::InsertChildren(const Gtk::TreeIter& parent, const std::vector<SiteTreeItem>& items)
{
    // Filled from the last child to the first, each put in front: adding at the end walks all
    // earlier children every time, which long lists cannot afford.
    int inserted = 0;
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        Gtk::TreeIter row = m_store->prepend(parent->children());
        SetItem(row, *item, kLinedPageImage);
        inserted += 1 + InsertChildren(row, item->children);
    }
    return inserted;
}

void CProjectTreeView::ResetTree()
{
    selectionEnabled = 0;
    m_store->clear();
    ++m_nTreeGeneration;
    m_content = SiteTree{};
    allWebsitesItem = debugItem = contextItem = Gtk::TreeIter();

    rootItem = AppendTopLevelItem(SiteTreeItem{kRootLabel, MakeTreeItemData(TreeItemKind::Section), {}},
        kBlankPageImage);
    m_tree.queue_draw();

    rootLabel = kRootLabel;
    treeBuilt = 1;
    lastSelectedItem = rootItem;
    selectionEnabled = 1;
}

int CProjectTreeView::BuildTree()
{
    lastSelectedItem = contextItem = Gtk::TreeIter();
    const SiteTreeOptions options{.adminMode = g_bAdminMode == 1, .debugMode = debugLevel > 0};
    m_content = g_pSitesList ? BuildSiteTree(*g_pSitesList, options) : SiteTree{};
    if (!g_pSitesList)
        m_content.hasDebugItem = options.debugMode;

    int inserted = 0;
    {
        // Filled while the control does not watch the store, which is much faster for long
        // lists; nothing is selected after a reset, so no selection is lost.
        SelectionSuspended suspended(*this);
        m_tree.unset_model();
        inserted += InsertChildren(rootItem, m_content.root.children);
        allWebsitesItem = AppendTopLevelItem(m_content.allWebsites, kBlankPageImage);
        inserted += 1 + InsertChildren(allWebsitesItem, m_content.allWebsites.children);
        if (m_content.hasDebugItem) {
            debugItem = AppendTopLevelItem(
                SiteTreeItem{kDebugLabel, MakeTreeItemData(TreeItemKind::Section), {}}, kBlankPageImage);
            ++inserted;
        }
        m_tree.set_model(m_store);
    }
    ExpandBranch(BranchAction::Expand, rootItem);
    return inserted;
}

// --- Acting on the selection ---

TreeItemData CProjectTreeView::DataOf(const Gtk::TreeIter& item) const
{
    return item ? static_cast<TreeItemData>((*item)[m_columns.data]) : 0;
}

Gtk::TreeIter CProjectTreeView::SelectedItem()
{
    return m_tree.get_selection()->get_selected();
}

void CProjectTreeView::OpenSelectedItem(int force)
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
    if (kind != TreeItemKind::Website && g_pBrowserView)
        g_pBrowserView->ResetToBlank();

    if (item && SameItem(item, rootItem)) {
        g_nHtmlPageSelector = kHtmlWelcomePage;
        m_rightPane.ReplaceRightView(RightView::Html);
    } else if (kind == TreeItemKind::Group) {
        g_nHtmlPageSelector = kHtmlNoPage;
        m_rightPane.ReplaceRightView(RightView::Html);
    } else if (kind == TreeItemKind::Website) {
        // A website that has gone since the tree was built opens nothing.
        SiteRecord site;
        const int id = ItemSiteIdOf(data);
        if (g_pSitesList && g_pSitesList->GetSite(id, site) == id) {
            g_strPendingUrl = site.url;
            m_rightPane.ReplaceRightView(RightView::Browser);
        }
    }
}

void CProjectTreeView::SelectItem(const Gtk::TreeIter& item)
{
    // Moving the cursor selects the row and keeps keyboard moves going from there.
    m_tree.set_cursor(m_store->get_path(item));
}

void CProjectTreeView::EnsureVisible(const Gtk::TreeIter& item)
{
    if (!item)
        return;
    Gtk::TreePath path = m_store->get_path(item);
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

void CProjectTreeView::SelectRootItem()
{
    if (rootItem)
        SelectItem(rootItem);
}

void CProjectTreeView::ScrollRootToTop()
{
    if (!rootItem)
        return;
    Gtk::TreePath path = m_store->get_path(rootItem);
    m_tree.scroll_to_row(path, 0.0);
    m_tree.expand_row(path, /*open_all=*/false);
}

void CProjectTreeView::SelectItemByName(const std::string& name, ExpandAll expandAll)
{
    if (expandAll == ExpandAll::Yes)
        ExpandSelectedBranchCommand(BranchAction::Expand, rootItem);
    std::optional<SiteTreePosition> position = FindItemByName(m_content, name);
    if (!position || !rootItem)
        return;
    Gtk::TreeIter item = IterAt(*position);
    if (SameItem(item, lastSelectedItem)) {
        lastSelectedItem = Gtk::TreeIter();
        OpenSelectedItem(1);
        return;
    }
    // The selection notification opens it.
    EnsureVisible(item);
    SelectItem(item);
}

void CProjectTreeView::ReopenRootIfSelected()
{
    Gtk::TreeIter selected = SelectedItem();
    if (selected && SameItem(selected, rootItem))
        OpenSelectedItem(1);
}

void CProjectTreeView::ReloadSitesList()
{
    WaitCursorScope wait;
    if (g_pBrowserView)
        g_pBrowserView->ResetToBlank();
    // A missing or empty file gives an empty tree; the result is not examined.
    if (g_pSitesList)
        g_pSitesList->Load(AppSettings.sitesFilePath);
    ResetTree();
    BuildTree();
    if (g_pBrowserView)
        g_pBrowserView->UpdateAdminControls();
    SelectRootItem();
}

void CProjectTreeView::ToggleAdminMode()
{
    if (g_treeHooks.toggleAdminMode)
        g_treeHooks.toggleAdminMode();
}

// --- Branches ---

void CProjectTreeView::ExpandBranch(BranchAction action, Gtk::TreeIter startItem)
{
    WaitCursorScope wait;
    if (!startItem)
        startItem = rootItem;
    if (!startItem)
        return;
    // The item and the items below it, level by level.
    std::vector<std::vector<Gtk::TreeIter>> levels{{startItem}};
    for (int depth = 0; depth < kBranchDepth; ++depth) {
        std::vector<Gtk::TreeIter> next;
        for (const Gtk::TreeIter& item : levels.back()) {
            for (const Gtk::TreeIter& child : item->children())
                next.push_back(child);
        }
        if (next.empty())
            break;
        levels.push_back(std::move(next));
    }
    // A row opens only once its parent is open, and closing a parent forgets what was open
    // below it: expand from the top down, collapse from the bottom up.
    if (action == BranchAction::Expand) {
        for (const auto& level : levels) {
            for (const Gtk::TreeIter& item : level)
                m_tree.expand_row(m_store->get_path(item), /*open_all=*/false);
        }
    } else {
        for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
            for (const Gtk::TreeIter& item : *level)
                m_tree.collapse_row(m_store->get_path(item));
        }
    }
    m_tree.queue_draw();
}

void CProjectTreeView::ExpandSelectedBranchCommand(BranchAction action, Gtk::TreeIter startItem)
{
    ExpandBranch(action, startItem);
    EnsureVisible(SelectedItem());
}

// --- Editing commands ---

void CProjectTreeView::RunEditCommand(TreeItemKind kind, const TreeEditHook& hook)
{
    if (g_bAdminMode != 1)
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
    const TreeItemTarget item{kind, ItemSiteIdOf(data), static_cast<std::string>((*target)[m_columns.label])};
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

bool CProjectTreeView::IsLabelClick(const GdkEventButton* event, const Gtk::TreeIter& item)
{
    Gtk::TreePath path;
    Gtk::TreeViewColumn* column = nullptr;
    int cellX = 0, cellY = 0;
    if (event->window != m_tree.get_bin_window()->gobj()
        || !m_tree.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), path, column, cellX, cellY)
        || path != m_store->get_path(item) || column != &m_column)
        return false;
    Gdk::Rectangle cell;
    m_tree.get_cell_area(path, m_column, cell);
    m_column.cell_set_cell_data(m_store, item, /*is_expander=*/false, /*is_expanded=*/false);
    int start = 0, width = 0;
    if (!m_column.get_cell_position(m_textRenderer, start, width))
        return false;
    // The text's own width, not the room its cell was given.
    int minimum = 0, natural = 0;
    m_textRenderer.get_preferred_width(m_tree, minimum, natural);
    const int left = cell.get_x() + start;
    const int right = left + std::min(width, natural);
    return event->x >= left && event->x < right && event->y >= cell.get_y()
        && event->y < cell.get_y() + cell.get_height();
}

void CProjectTreeView::ShowContextMenu(const GdkEventButton* event)
{
    contextItem = Gtk::TreeIter();
    Gtk::TreePath hitPath;
    std::optional<TreeItemKind> hitKind;
    if (m_tree.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), hitPath))
        hitKind = ItemKindOf(DataOf(m_store->get_iter(hitPath)));

    m_contextMenu = std::make_unique<Gtk::Menu>();
    for (const TreeMenuEntry& entry : ContextMenuEntries(ChooseContextMenu(hitKind, g_bAdminMode == 1))) {
        if (entry.id == 0) {
            m_contextMenu->append(*Gtk::manage(new Gtk::SeparatorMenuItem()));
            continue;
        }
        auto* menuItem = Gtk::manage(new Gtk::MenuItem(entry.text));
        // The chosen command runs later, on the item that was right-clicked (if it is still there).
        menuItem->signal_activate().connect([this, id = entry.id, hitPath, hit = hitKind.has_value(),
                                                generation = m_nTreeGeneration] {
            contextItem = hit && generation == m_nTreeGeneration ? m_store->get_iter(hitPath) : Gtk::TreeIter();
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
    OpenSelectedItem(1);
    return true;
}

void CProjectTreeView::on_selection_changed()
{
    OpenSelectedItem(0);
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
