// CSiteTreeModel: the rows of the sites tree as the tree control reads them, straight from the
// built SiteTree. The toolkit's tree store finds a row's place by walking its siblings, which
// makes opening 32 767 groups under one parent take minutes; here a row and its place are found
// from each other at once, and a row's text is made only when the control draws it. The model
// implements the toolkit's tree model interface directly: the control asks it several times
// for every row it opens, and a C++ wrapper around each of those calls costs more than the
// answer.
//
// The model never changes while a view watches it: the content is replaced whole, with the
// model detached from its view. Items are at most three levels deep: the top items, the groups
// under "Sites by Group", their websites.
#pragma once

#include "core/sites/SiteTree.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/treemodel.h>

#include <vector>

namespace wayfend {

class CSiteTreeModel {
public:
    // The model's columns: the label as shown (valid UTF-8) and the item's image.
    enum Column { kTextColumn = 0, kImageColumn, kColumnCount };

    // Top-level items use the first image, every item below them the second.
    explicit CSiteTreeModel(std::vector<Glib::RefPtr<Gdk::Pixbuf>> images);
    ~CSiteTreeModel();
    CSiteTreeModel(const CSiteTreeModel&) = delete;
    CSiteTreeModel& operator=(const CSiteTreeModel&) = delete;

    const Glib::RefPtr<Gtk::TreeModel>& Model() const { return m_model; }

    // Replaces every row: the top-level items in order. Earlier iterators become invalid.
    void SetContent(std::vector<SiteTreeItem> topLevel);

    // The top-level items as the last SetContent gave them.
    const std::vector<SiteTreeItem>& TopLevel() const;

    // The item an iterator of this model points at; an empty item (no label, data 0) for an
    // iterator made before the content last changed, an end iterator or another model's.
    static const SiteTreeItem& ItemOf(const Gtk::TreeIter& iter);

private:
    Glib::RefPtr<Gtk::TreeModel> m_model;
};

}  // namespace wayfend
