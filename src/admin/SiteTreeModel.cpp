#include "admin/SiteTreeModel.h"

#include "toolkit/Utf8.h"

#include <gtk/gtk.h>

namespace wayfend {

namespace {

constexpr std::size_t kTopLevelImage = 0;
constexpr std::size_t kLowerImage = 1;
// Items below the top, then below a group: an iterator holds the item and two ancestors.
constexpr int kMaxDepth = 3;

// What the model holds, owned by its object (the control may keep the object a while).
struct Content {
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> images;
    std::vector<SiteTreeItem> topLevel;
    // Raised by every change, so iterators of the rows before are known as stale; never 0.
    int stamp = 1;
};

// Where an item is: the item, its parent and its parent's parent (none at the top).
struct Place {
    const SiteTreeItem* item = nullptr;
    const SiteTreeItem* parent = nullptr;
    const SiteTreeItem* grandparent = nullptr;
};

// GObject allocates this as plain memory and runs no C++ constructors, so the C++ content sits
// behind a pointer that init creates and finalize deletes. The GObject must stay the first member,
// or the casts between the two types break.
struct SiteTreeModelObject {
    GObject parent_instance;
    Content* content;
};

struct SiteTreeModelObjectClass {
    GObjectClass parent_class;
};

void site_tree_model_iface_init(GtkTreeModelIface* iface);

G_DEFINE_TYPE_WITH_CODE(SiteTreeModelObject, site_tree_model_object, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, site_tree_model_iface_init))

void site_tree_model_object_init(SiteTreeModelObject* self)
{
    self->content = new Content;
}

void site_tree_model_object_finalize(GObject* object)
{
    delete reinterpret_cast<SiteTreeModelObject*>(object)->content;
    // The parent's finalize has to run last, as it ends the life of the object whose content
    // pointer was just used.
    G_OBJECT_CLASS(site_tree_model_object_parent_class)->finalize(object);
}

void site_tree_model_object_class_init(SiteTreeModelObjectClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = site_tree_model_object_finalize;
}

Content& ContentOf(GtkTreeModel* model)
{
    return *reinterpret_cast<SiteTreeModelObject*>(model)->content;
}

const SiteTreeItem* AsItem(gpointer data)
{
    return static_cast<const SiteTreeItem*>(data);
}

gpointer AsData(const SiteTreeItem* item)
{
    // GtkTreeIter stores plain pointers, so const is dropped here and put back by AsItem; the
    // items are not written through it.
    return const_cast<SiteTreeItem*>(item);
}

bool PlaceOf(const Content& content, const GtkTreeIter* iter, Place& place)
{
    // The stamp is compared before a pointer is used, so an iterator from replaced content is
    // refused without touching freed items. An invalidated iterator has stamp 0, which the
    // content's stamp never is. On failure the place is left as it was.
    if (!iter || iter->stamp != content.stamp || !iter->user_data)
        return false;
    place = {AsItem(iter->user_data), AsItem(iter->user_data2), AsItem(iter->user_data3)};
    return true;
}

void SetIter(const Content& content, GtkTreeIter* iter, const Place& place)
{
    iter->stamp = content.stamp;
    iter->user_data = AsData(place.item);
    iter->user_data2 = AsData(place.parent);
    iter->user_data3 = AsData(place.grandparent);
}

void Invalidate(GtkTreeIter* iter)
{
    iter->stamp = 0;
    iter->user_data = iter->user_data2 = iter->user_data3 = nullptr;
}

// The siblings an item is one of: its parent's children, or the top level.
const std::vector<SiteTreeItem>& SiblingsOf(const Content& content, const SiteTreeItem* parent)
{
    return parent ? parent->children : content.topLevel;
}

int IndexOf(const Content& content, const SiteTreeItem* item, const SiteTreeItem* parent)
{
    // Works only because siblings lie side by side in one vector: an item two elements past the
    // first has index 2. The parent passed in must be the item's real one.
    return static_cast<int>(item - SiblingsOf(content, parent).data());
}

int DepthOf(const Place& place)
{
    // 0 is the empty place above the top level, 1 a top item, 2 a child of one, 3 the lowest
    // level.
    return !place.item ? 0 : !place.parent ? 1 : !place.grandparent ? 2 : kMaxDepth;
}

// The n-th child of a place (the top level for the empty place).
bool NthChild(const Content& content, const Place& parent, int n, GtkTreeIter* iter)
{
    const std::vector<SiteTreeItem>& children = SiblingsOf(content, parent.item);
    // A third-level item is treated as having no children, because an iterator has no room for
    // another ancestor. iter_n_children applies the same limit, so both answers agree.
    if (DepthOf(parent) >= kMaxDepth || n < 0 || static_cast<std::size_t>(n) >= children.size()) {
        Invalidate(iter);
        return false;
    }
    // The ancestors shift by one: a child of group G under top item T gets G as parent and T as
    // grandparent.
    SetIter(content, iter, {&children[static_cast<std::size_t>(n)], parent.item, parent.parent});
    return true;
}

GtkTreeModelFlags get_flags(GtkTreeModel*)
{
    // Rows are not moved or removed one by one, so an iterator stays good until the whole content
    // is replaced.
    return GTK_TREE_MODEL_ITERS_PERSIST;
}

gint get_n_columns(GtkTreeModel*)
{
    return CSiteTreeModel::kColumnCount;
}

GType get_column_type(GtkTreeModel*, gint index)
{
    return index == CSiteTreeModel::kImageColumn ? GDK_TYPE_PIXBUF : G_TYPE_STRING;
}

gboolean get_iter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path)
{
    const Content& content = ContentOf(model);
    int depth = 0;
    const gint* indices = gtk_tree_path_get_indices_with_depth(path, &depth);
    Place place;
    // Goes down one level for each index: path 0:4:2 takes the first top item, its fifth child,
    // then that child's third. An index out of range ends the search, and an empty path finds
    // nothing.
    for (int level = 0; level < depth; ++level) {
        if (!NthChild(content, place, indices[level], iter))
            return FALSE;
        PlaceOf(content, iter, place);
    }
    return place.item != nullptr;
}

GtkTreePath* get_path(GtkTreeModel* model, GtkTreeIter* iter)
{
    const Content& content = ContentOf(model);
    GtkTreePath* path = gtk_tree_path_new();
    Place place;
    if (!PlaceOf(content, iter, place))
        return path;
    // Indices are appended from the top down. A grandparent can only be a top item, so its own
    // parent is null; a top item skips both ancestor steps and gets a path of one index.
    if (place.grandparent)
        gtk_tree_path_append_index(path, IndexOf(content, place.grandparent, nullptr));
    if (place.parent)
        gtk_tree_path_append_index(path, IndexOf(content, place.parent, place.grandparent));
    gtk_tree_path_append_index(path, IndexOf(content, place.item, place.parent));
    return path;
}

void get_value(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value)
{
    const Content& content = ContentOf(model);
    Place place;
    const bool valid = PlaceOf(content, iter, place);
    if (column == CSiteTreeModel::kImageColumn) {
        // The value is given its type even for a stale iterator or a missing image, since the
        // caller expects an initialised value; it then holds a null pixbuf.
        g_value_init(value, GDK_TYPE_PIXBUF);
        const std::size_t image = place.parent ? kLowerImage : kTopLevelImage;
        if (valid && image < content.images.size())
            g_value_set_object(value, content.images[image]->gobj());
        return;
    }
    // Made when the control asks, which it does only for the rows it draws.
    g_value_init(value, G_TYPE_STRING);
    if (valid)
        g_value_set_string(value, ToDisplayText(place.item->label).c_str());
}

gboolean iter_step(GtkTreeModel* model, GtkTreeIter* iter, int step)
{
    const Content& content = ContentOf(model);
    Place place;
    if (!PlaceOf(content, iter, place)) {
        Invalidate(iter);
        return FALSE;
    }
    const std::vector<SiteTreeItem>& siblings = SiblingsOf(content, place.parent);
    // With five siblings, stepping on from index 4 gives 5, and stepping back from index 0 gives
    // -1; both are refused and the iterator is invalidated.
    const int next = IndexOf(content, place.item, place.parent) + step;
    if (next < 0 || static_cast<std::size_t>(next) >= siblings.size()) {
        Invalidate(iter);
        return FALSE;
    }
    SetIter(content, iter, {&siblings[static_cast<std::size_t>(next)], place.parent, place.grandparent});
    return TRUE;
}

gboolean iter_next(GtkTreeModel* model, GtkTreeIter* iter)
{
    return iter_step(model, iter, 1);
}

gboolean iter_previous(GtkTreeModel* model, GtkTreeIter* iter)
{
    return iter_step(model, iter, -1);
}

gboolean iter_nth_child(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n)
{
    const Content& content = ContentOf(model);
    Place place;
    // A null parent leaves the place empty, which NthChild takes as the top level. The parent is
    // unpacked before iter is written, so both may point to the same iterator.
    if (parent && !PlaceOf(content, parent, place)) {
        Invalidate(iter);
        return FALSE;
    }
    return NthChild(content, place, n, iter);
}

gboolean iter_children(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent)
{
    return iter_nth_child(model, iter, parent, 0);
}

gint iter_n_children(GtkTreeModel* model, GtkTreeIter* iter)
{
    const Content& content = ContentOf(model);
    // GTK passes a null iterator to ask for the number of top-level rows.
    if (!iter)
        return static_cast<gint>(content.topLevel.size());
    Place place;
    if (!PlaceOf(content, iter, place) || DepthOf(place) >= kMaxDepth)
        return 0;
    return static_cast<gint>(place.item->children.size());
}

gboolean iter_has_child(GtkTreeModel* model, GtkTreeIter* iter)
{
    return iter_n_children(model, iter) > 0;
}

gboolean iter_parent(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* child)
{
    const Content& content = ContentOf(model);
    Place place;
    if (!PlaceOf(content, child, place) || !place.parent) {
        Invalidate(iter);
        return FALSE;
    }
    // Three levels: a grandparent is always at the top.
    SetIter(content, iter, {place.parent, place.grandparent, nullptr});
    return TRUE;
}

void site_tree_model_iface_init(GtkTreeModelIface* iface)
{
    // The interface's optional ref_node and unref_node stay unset: the rows are held in memory
    // whether or not a view shows them.
    iface->get_flags = get_flags;
    iface->get_n_columns = get_n_columns;
    iface->get_column_type = get_column_type;
    iface->get_iter = get_iter;
    iface->get_path = get_path;
    iface->get_value = get_value;
    iface->iter_next = iter_next;
    iface->iter_previous = iter_previous;
    iface->iter_children = iter_children;
    iface->iter_has_child = iter_has_child;
    iface->iter_n_children = iter_n_children;
    iface->iter_nth_child = iter_nth_child;
    iface->iter_parent = iter_parent;
}

}  // namespace

CSiteTreeModel::CSiteTreeModel(std::vector<Glib::RefPtr<Gdk::Pixbuf>> images)
{
    // Creating the object runs its init function, so the content already exists when the images
    // are moved into it.
    auto* object = static_cast<SiteTreeModelObject*>(g_object_new(site_tree_model_object_get_type(), nullptr));
    object->content->images = std::move(images);
    // The wrapper takes over the reference the object was made with.
    m_model = Glib::wrap(GTK_TREE_MODEL(object), /*take_copy=*/false);
}

CSiteTreeModel::~CSiteTreeModel() = default;

void CSiteTreeModel::SetContent(std::vector<SiteTreeItem> topLevel)
{
    Content& content = ContentOf(m_model->gobj());
    content.topLevel = std::move(topLevel);
    // After G_MAXINT the stamp restarts at 1, which avoids both signed overflow and the 0 reserved
    // for invalid iterators.
    content.stamp = content.stamp == G_MAXINT ? 1 : content.stamp + 1;
}

const std::vector<SiteTreeItem>& CSiteTreeModel::TopLevel() const
{
    return ContentOf(m_model->gobj()).topLevel;
}

const SiteTreeItem& CSiteTreeModel::ItemOf(const Gtk::TreeIter& iter)
{
    // An iterator made before the content changed points at an item that is gone; like every
    // question the control asks, this one refuses it, and gives the empty item.
    static const SiteTreeItem kNoItem;
    GtkTreeModel* model = iter.get_model_gobject();
    Place place;
    if (!model || !G_TYPE_CHECK_INSTANCE_TYPE(model, site_tree_model_object_get_type()) ||
        !PlaceOf(ContentOf(model), iter.gobj(), place))
        return kNoItem;
    return *place.item;
}

}  // namespace wayfend
