// CSiteTreeModel: the rows of the sites tree as the tree control reads them, straight from the
// built SiteTree. The toolkit's tree store finds a row's place by walking its siblings, which
// makes opening 32 767 groups under one parent take minutes; here a row and its place are found
// from each other at once, and a row's text is made only when the control draws it.
//
// The model never changes while a view watches it: the content is replaced whole, with the
// model detached from its view (SetContent asserts nothing else). Items are at most three
// levels deep: the top items, the groups under "Sites by Group", their websites.
#pragma once

#include "sites/SiteTree.h"

#include <gdkmm/pixbuf.h>
#include <glibmm/object.h>
#include <gtkmm/treemodel.h>
#include <gtkmm/treepath.h>

#include <vector>

namespace wayfend {

// The interface comes first: its part is made before the object's type is registered, so the
// type is registered with the interface.
class CSiteTreeModel : public Gtk::TreeModel, public Glib::Object {
public:
    // The model's columns: the label as shown (valid UTF-8) and the item's image.
    enum Column { kTextColumn = 0, kImageColumn, kColumnCount };

    // Top-level items use the first image, every item below them the second.
    static Glib::RefPtr<CSiteTreeModel> create(std::vector<Glib::RefPtr<Gdk::Pixbuf>> images);

    // Replaces every row: the top-level items in order. Earlier iterators become invalid.
    void SetContent(std::vector<SiteTreeItem> topLevel);
    const std::vector<SiteTreeItem>& TopLevel() const { return m_topLevel; }

    // The item a valid iterator of this model points at.
    static const SiteTreeItem& ItemOf(const const_iterator& iter);

protected:
    explicit CSiteTreeModel(std::vector<Glib::RefPtr<Gdk::Pixbuf>> images);

    Gtk::TreeModelFlags get_flags_vfunc() const override;
    int get_n_columns_vfunc() const override;
    GType get_column_type_vfunc(int index) const override;
    bool iter_next_vfunc(const iterator& iter, iterator& iterNext) const override;
    bool get_iter_vfunc(const Path& path, iterator& iter) const override;
    bool iter_children_vfunc(const iterator& parent, iterator& iter) const override;
    bool iter_parent_vfunc(const iterator& child, iterator& iter) const override;
    bool iter_nth_child_vfunc(const iterator& parent, int n, iterator& iter) const override;
    bool iter_nth_root_child_vfunc(int n, iterator& iter) const override;
    bool iter_has_child_vfunc(const iterator& iter) const override;
    int iter_n_children_vfunc(const iterator& iter) const override;
    int iter_n_root_children_vfunc() const override;
    Path get_path_vfunc(const iterator& iter) const override;
    void get_value_vfunc(const iterator& iter, int column, Glib::ValueBase& value) const override;

private:
    // Where an item is: the item, its parent and its parent's parent (none at the top).
    struct Place {
        const SiteTreeItem* item = nullptr;
        const SiteTreeItem* parent = nullptr;
        const SiteTreeItem* grandparent = nullptr;
    };
    bool PlaceOf(const iterator& iter, Place& place) const;
    void SetIter(iterator& iter, const Place& place) const;
    // The siblings an item is one of: its parent's children, or the top level.
    const std::vector<SiteTreeItem>& SiblingsOf(const SiteTreeItem* parent) const;
    int IndexOf(const SiteTreeItem* item, const SiteTreeItem* parent) const;
    bool NthChild(const Place& parent, int n, iterator& iter) const;

    std::vector<Glib::RefPtr<Gdk::Pixbuf>> m_images;
    std::vector<SiteTreeItem> m_topLevel;
    // Raised by every change of content, so iterators of the rows before are known as stale.
    int m_stamp = 1;
};

}  // namespace wayfend
