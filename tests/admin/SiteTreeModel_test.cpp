// The sites tree's row model as the tree control reads it: places and iterators agree at every
// level, siblings and children are walked in order, a row's text is shown valid, and iterators
// made before the content changed are refused. Needs no display.
#include "admin/SiteTreeModel.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <string>
#include <vector>

namespace wayfend {
namespace {

// Every item carries the same Section data, so the tests tell rows apart by label and place alone.
SiteTreeItem Item(std::string label, std::vector<SiteTreeItem> children = {})
{
    return {std::move(label), MakeTreeItemData(TreeItemKind::Section), std::move(children)};
}

// "Sites by Group" with two groups of websites, "All Websites" with three, "Debug ".
std::vector<SiteTreeItem> Content()
{
    return {Item("Sites by Group", {Item("Art", {Item("Louvre")}), Item("News", {Item("Daily"), Item("Weekly")})}),
        Item("All Websites", {Item("Daily (News)"), Item("Louvre (Art)"), Item("Weekly (News)")}), Item("Debug ")};
}

// The model starts empty and each test fills it with SetContent, then questions it through GTK's C
// functions on the raw model, the way a tree view does.
class SiteTreeModelTest : public ::testing::Test {
protected:
    // Sets up gtkmm's type wrapping without opening a display. It runs once, before the first
    // fixture and so before any model is made.
    static void SetUpTestSuite() { Gtk::Main::init_gtkmm_internals(); }

    std::string TextAt(GtkTreeIter* iter)
    {
        GValue value = G_VALUE_INIT;
        // GTK initialises the value itself, so it must come in zeroed. The string belongs to the
        // value and is copied before the unset frees it; a null one reads as empty.
        gtk_tree_model_get_value(Raw(), iter, CSiteTreeModel::kTextColumn, &value);
        std::string text = g_value_get_string(&value) ? g_value_get_string(&value) : "";
        g_value_unset(&value);
        return text;
    }
    GtkTreeModel* Raw() { return model.Model()->gobj(); }

    CSiteTreeModel model{{}};
};

TEST_F(SiteTreeModelTest, EveryRowIsFoundByItsPathAndGivesItBack)
{
    model.SetContent(Content());
    // Each row in tree order, with its path and label.
    struct Case {
        const char* path;
        const char* label;
        int children;
    };
    const Case cases[] = {
        {"0", "Sites by Group", 2}, {"0:0", "Art", 1}, {"0:0:0", "Louvre", 0}, {"0:1", "News", 2},
        {"0:1:0", "Daily", 0}, {"0:1:1", "Weekly", 0}, {"1", "All Websites", 3}, {"1:2", "Weekly (News)", 0},
        {"2", "Debug ", 0},
    };
    for (const Case& c : cases) {
        GtkTreeIter iter;
        GtkTreePath* path = gtk_tree_path_new_from_string(c.path);
        // A failed lookup has to end the test here, since the iterator would not be fit for the
        // calls below.
        ASSERT_TRUE(gtk_tree_model_get_iter(Raw(), &iter, path)) << c.path;
        EXPECT_EQ(TextAt(&iter), c.label);
        EXPECT_EQ(gtk_tree_model_iter_n_children(Raw(), &iter), c.children) << c.path;
        GtkTreePath* back = gtk_tree_model_get_path(Raw(), &iter);
        EXPECT_EQ(gtk_tree_path_compare(path, back), 0) << c.path;
        gtk_tree_path_free(back);
        gtk_tree_path_free(path);
    }
    // Each path lies one step past a real one: "3" follows the last root, 2; "0:1:2" follows
    // Weekly at 0:1:1; "0:0:0:0" asks for a child of Louvre, which has none.
    for (const char* absent : {"3", "0:2", "0:1:2", "0:0:0:0", "1:3"}) {
        GtkTreeIter iter;
        GtkTreePath* path = gtk_tree_path_new_from_string(absent);
        EXPECT_FALSE(gtk_tree_model_get_iter(Raw(), &iter, path)) << absent;
        gtk_tree_path_free(path);
    }
}

TEST_F(SiteTreeModelTest, SiblingsChildrenAndParentsWalkTheTree)
{
    model.SetContent(Content());
    // A null parent stands for the level above the roots, so this counts the three top rows.
    EXPECT_EQ(gtk_tree_model_iter_n_children(Raw(), nullptr), 3);
    GtkTreeIter root, group, website, parent;
    ASSERT_TRUE(gtk_tree_model_iter_children(Raw(), &root, nullptr));
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(Raw(), &group, &root, 1));
    EXPECT_EQ(TextAt(&group), "News");
    ASSERT_TRUE(gtk_tree_model_iter_children(Raw(), &website, &group));
    // Stepping changes the iterator in place: website goes from Daily to Weekly here, and back to
    // Daily with the previous call below.
    ASSERT_TRUE(gtk_tree_model_iter_next(Raw(), &website));
    EXPECT_EQ(TextAt(&website), "Weekly");
    EXPECT_FALSE(gtk_tree_model_iter_has_child(Raw(), &website));
    ASSERT_TRUE(gtk_tree_model_iter_previous(Raw(), &website));
    EXPECT_EQ(TextAt(&website), "Daily");
    ASSERT_TRUE(gtk_tree_model_iter_parent(Raw(), &parent, &website));
    EXPECT_EQ(TextAt(&parent), "News");
    ASSERT_TRUE(gtk_tree_model_iter_parent(Raw(), &parent, &group));
    EXPECT_EQ(TextAt(&parent), "Sites by Group");
    EXPECT_FALSE(gtk_tree_model_iter_parent(Raw(), &parent, &root));
    // Past the last sibling at each level.
    GtkTreeIter last = group;
    // The step is made on a copy because a failed one leaves its iterator invalid, and group is
    // still needed as the parent in the next call. News has children 0 and 1, so index 2 is out of
    // range.
    EXPECT_FALSE(gtk_tree_model_iter_next(Raw(), &last));
    EXPECT_FALSE(gtk_tree_model_iter_nth_child(Raw(), &last, &group, 2));
}

TEST_F(SiteTreeModelTest, TextIsShownValidAndOldIteratorsAreRefused)
{
    // The byte E9 opens a three-byte character in UTF-8 and nothing follows it, so the label is
    // not valid as it stands. The column must give valid text, while the item keeps the original
    // byte.
    model.SetContent({Item("Caf\xE9")});
    GtkTreeIter iter;
    ASSERT_TRUE(gtk_tree_model_iter_children(Raw(), &iter, nullptr));
    const std::string text = TextAt(&iter);
    EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) << text;
    EXPECT_EQ(CSiteTreeModel::ItemOf(Gtk::TreeIter(model.Model()->gobj(), &iter)).label, "Caf\xE9");

    model.SetContent(Content());
    // The copy keeps the old iterator as it was, because the refused step below may clear the one
    // it is given.
    GtkTreeIter before = iter;
    EXPECT_FALSE(gtk_tree_model_iter_has_child(Raw(), &iter));
    EXPECT_FALSE(gtk_tree_model_iter_next(Raw(), &iter));
    // The row this iterator was made for has been replaced. The lookup must answer with an empty
    // item, not with a row of the new content.
    const SiteTreeItem& stale = CSiteTreeModel::ItemOf(Gtk::TreeIter(Raw(), &before));
    EXPECT_EQ(stale.label, "");
    EXPECT_EQ(stale.data, 0);
    EXPECT_TRUE(stale.children.empty());
}

}  // namespace
}  // namespace wayfend
