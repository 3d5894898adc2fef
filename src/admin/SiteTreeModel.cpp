#include "admin/SiteTreeModel.h"

#include "toolkit/Utf8.h"

namespace wayfend {

namespace {

constexpr int kTopLevelImage = 0;
constexpr int kLowerImage = 1;

const SiteTreeItem* AsItem(gpointer data)
{
    return static_cast<const SiteTreeItem*>(data);
}

gpointer AsData(const SiteTreeItem* item)
{
    return const_cast<SiteTreeItem*>(item);
}

}  // namespace

Glib::RefPtr<CSiteTreeModel> CSiteTreeModel::create(std::vector<Glib::RefPtr<Gdk::Pixbuf>> images)
{
    return Glib::RefPtr<CSiteTreeModel>(new CSiteTreeModel(std::move(images)));
}

CSiteTreeModel::CSiteTreeModel(std::vector<Glib::RefPtr<Gdk::Pixbuf>> images)
    : Glib::ObjectBase(typeid(CSiteTreeModel))
    , Gtk::TreeModel()
    , Glib::Object()
    , m_images(std::move(images))
{
}

void CSiteTreeModel::SetContent(std::vector<SiteTreeItem> topLevel)
{
    m_topLevel = std::move(topLevel);
    // Never 0, which iterators that point nowhere carry.
    m_stamp = m_stamp == G_MAXINT ? 1 : m_stamp + 1;
}

const SiteTreeItem& CSiteTreeModel::ItemOf(const const_iterator& iter)
{
    return *AsItem(iter.gobj()->user_data);
}

bool CSiteTreeModel::PlaceOf(const iterator& iter, Place& place) const
{
    const GtkTreeIter* raw = iter.gobj();
    if (raw->stamp != m_stamp || !raw->user_data)
        return false;
    place = {AsItem(raw->user_data), AsItem(raw->user_data2), AsItem(raw->user_data3)};
    return true;
}

void CSiteTreeModel::SetIter(iterator& iter, const Place& place) const
{
    iter.set_stamp(m_stamp);
    GtkTreeIter* raw = iter.gobj();
    raw->user_data = AsData(place.item);
    raw->user_data2 = AsData(place.parent);
    raw->user_data3 = AsData(place.grandparent);
}

const std::vector<SiteTreeItem>& CSiteTreeModel::SiblingsOf(const SiteTreeItem* parent) const
{
    return parent ? parent->children : m_topLevel;
}

int CSiteTreeModel::IndexOf(const SiteTreeItem* item, const SiteTreeItem* parent) const
{
    return static_cast<int>(item - SiblingsOf(parent).data());
}

bool CSiteTreeModel::NthChild(const Place& parent, int n, iterator& iter) const
{
    const std::vector<SiteTreeItem>& children = SiblingsOf(parent.item);
    // A fourth level would need more than an iterator holds; the tree has three.
    if (n < 0 || static_cast<std::size_t>(n) >= children.size() || (parent.item && parent.grandparent))
        return false;
    SetIter(iter, {&children[static_cast<std::size_t>(n)], parent.item, parent.parent});
    return true;
}

Gtk::TreeModelFlags CSiteTreeModel::get_flags_vfunc() const
{
    return Gtk::TREE_MODEL_ITERS_PERSIST;
}

int CSiteTreeModel::get_n_columns_vfunc() const
{
    return kColumnCount;
}

GType CSiteTreeModel::get_column_type_vfunc(int index) const
{
    return index == kImageColumn ? GDK_TYPE_PIXBUF : G_TYPE_STRING;
}

bool CSiteTreeModel::iter_next_vfunc(const iterator& iter, iterator& iterNext) const
{
    Place place;
    if (!PlaceOf(iter, place))
        return false;
    const std::vector<SiteTreeItem>& siblings = SiblingsOf(place.parent);
    const std::size_t next = static_cast<std::size_t>(IndexOf(place.item, place.parent)) + 1;
    if (next >= siblings.size())
        return false;
    SetIter(iterNext, {&siblings[next], place.parent, place.grandparent});
    return true;
}

bool CSiteTreeModel::get_iter_vfunc(const Path& path, iterator& iter) const
{
    Place place;
    for (int index : path) {
        iterator child;
        if (!NthChild(place, index, child))
            return false;
        PlaceOf(child, place);
    }
    if (!place.item)
        return false;
    SetIter(iter, place);
    return true;
}

bool CSiteTreeModel::iter_children_vfunc(const iterator& parent, iterator& iter) const
{
    return iter_nth_child_vfunc(parent, 0, iter);
}

bool CSiteTreeModel::iter_parent_vfunc(const iterator& child, iterator& iter) const
{
    Place place;
    if (!PlaceOf(child, place) || !place.parent)
        return false;
    // Three levels: a grandparent is always at the top.
    SetIter(iter, {place.parent, place.grandparent, nullptr});
    return true;
}

bool CSiteTreeModel::iter_nth_child_vfunc(const iterator& parent, int n, iterator& iter) const
{
    Place place;
    return PlaceOf(parent, place) && NthChild(place, n, iter);
}

bool CSiteTreeModel::iter_nth_root_child_vfunc(int n, iterator& iter) const
{
    return NthChild(Place{}, n, iter);
}

bool CSiteTreeModel::iter_has_child_vfunc(const iterator& iter) const
{
    return iter_n_children_vfunc(iter) > 0;
}

int CSiteTreeModel::iter_n_children_vfunc(const iterator& iter) const
{
    Place place;
    if (!PlaceOf(iter, place) || (place.parent && place.grandparent))
        return 0;
    return static_cast<int>(place.item->children.size());
}

int CSiteTreeModel::iter_n_root_children_vfunc() const
{
    return static_cast<int>(m_topLevel.size());
}

Gtk::TreeModel::Path CSiteTreeModel::get_path_vfunc(const iterator& iter) const
{
    Place place;
    Path path;
    if (!PlaceOf(iter, place))
        return path;
    if (place.grandparent)
        path.push_back(IndexOf(place.grandparent, nullptr));
    if (place.parent)
        path.push_back(IndexOf(place.parent, place.grandparent));
    path.push_back(IndexOf(place.item, place.parent));
    return path;
}

void CSiteTreeModel::get_value_vfunc(const iterator& iter, int column, Glib::ValueBase& value) const
{
    Place place;
    if (!PlaceOf(iter, place))
        return;
    if (column == kImageColumn) {
        value.init(GDK_TYPE_PIXBUF);
        const std::size_t image = place.parent ? kLowerImage : kTopLevelImage;
        if (image < m_images.size())
            g_value_set_object(value.gobj(), m_images[image]->gobj());
        return;
    }
    // Made when the control asks, which it does only for the rows it draws.
    value.init(G_TYPE_STRING);
    g_value_set_string(value.gobj(), ToDisplayText(place.item->label).c_str());
}

}  // namespace wayfend
