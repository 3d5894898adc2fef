/*
 * Gives a window's controls letters to press with Alt and names for a screen reader to speak.
 * AssignMnemonics walks the whole window before it changes a text, since the letters already
 * marked must be known before new ones are handed out; the set of taken letters then grows with
 * each choice, so controls found earlier choose first. LabelControl ties a label to its control,
 * and as a label without such a tie gets no letter, it has to run before AssignMnemonics.
 */
#include "toolkit/Accessibility.h"

#include <atkmm/object.h>
#include <gtkmm/button.h>

#include <set>
#include <vector>

namespace wayfend {

namespace {

// "_Sites list file:" to "Sites list file".
std::string SpokenLabel(const Glib::ustring& text)
{
    std::string spoken;
    for (gunichar c : text) {
        if (c != '_')
            spoken += Glib::ustring(1, c);
    }
    // Both are single bytes that never occur inside a longer UTF-8 character, so cutting bytes is
    // enough; a text of nothing else ends up empty.
    while (!spoken.empty() && (spoken.back() == ':' || spoken.back() == ' '))
        spoken.pop_back();
    return spoken;
}

// A control whose text can carry a mnemonic, and that text.
struct MnemonicText {
    Gtk::Widget* widget;
    Glib::ustring text;
};

// The controls found so far, and the letters already taken in the window.
struct MnemonicSearch {
    std::vector<MnemonicText> found;
    std::set<gunichar> taken;
};

void CollectMnemonicTexts(GtkWidget* widget, gpointer data)
{
    auto& search = *static_cast<MnemonicSearch*>(data);
    Gtk::Widget* wrapped = Glib::wrap(widget);
    if (auto* button = dynamic_cast<Gtk::Button*>(wrapped)) {
        // A button's own label is its text; an image or a box inside it has none.
        const Glib::ustring label = button->get_label();
        if (!label.empty()) {
            const std::size_t mark = label.find('_');
            if (button->get_use_underline() && mark != Glib::ustring::npos && mark + 1 < label.size())
                search.taken.insert(g_unichar_tolower(label[mark + 1]));
            else
                search.found.push_back({button, label});
            // Going on into the button could find its inner label and give the same text a second
            // letter. A button without a label goes on to the search of its children.
            return;
        }
    } else if (auto* label = dynamic_cast<Gtk::Label*>(wrapped)) {
        // A label that leads to no control gets no letter, and one with markup is left alone, as
        // setting its text anew would drop the markup.
        if (label->get_mnemonic_keyval() != GDK_KEY_VoidSymbol)
            search.taken.insert(g_unichar_tolower(gdk_keyval_to_unicode(label->get_mnemonic_keyval())));
        else if (label->get_mnemonic_widget() && !label->get_use_markup())
            search.found.push_back({label, label->get_text()});
        return;
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectMnemonicTexts, data);
}

// The text with "_" before the letter chosen for it, other underscores doubled; the text as it
// is (underscores doubled) when every letter is taken.
Glib::ustring WithMnemonic(const Glib::ustring& text, std::set<gunichar>& taken)
{
    // With "s" taken, "Save as" becomes "Save _as" in the first pass; with "a" taken too, the
    // second pass gives "Sa_ve as".
    std::size_t chosen = Glib::ustring::npos;
    // A word's first letter first, then any letter or digit.
    for (int pass = 0; pass < 2 && chosen == Glib::ustring::npos; ++pass) {
        bool wordStart = true;
        for (std::size_t index = 0; index < text.size(); ++index) {
            const gunichar c = text[index];
            const bool letter = g_unichar_isalnum(c);
            if (letter && (pass == 1 || wordStart) && !taken.count(g_unichar_tolower(c))) {
                chosen = index;
                break;
            }
            wordStart = !letter;
        }
    }
    Glib::ustring marked;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (index == chosen)
            marked += '_';
        // GTK shows a doubled underscore as one: "a_b" marked at its first letter becomes "_a__b".
        if (text[index] == '_')
            marked += '_';
        marked += text[index];
    }
    if (chosen != Glib::ustring::npos)
        taken.insert(g_unichar_tolower(text[chosen]));
    return marked;
}

}  // namespace

void AssignMnemonics(Gtk::Container& window)
{
    MnemonicSearch search;
    gtk_container_forall(window.gobj(), CollectMnemonicTexts, &search);
    for (MnemonicText& entry : search.found) {
        const Glib::ustring marked = WithMnemonic(entry.text, search.taken);
        if (auto* button = dynamic_cast<Gtk::Button*>(entry.widget)) {
            // Without this the button would show the underscores themselves.
            button->set_use_underline(true);
            button->set_label(marked);
        } else if (auto* label = dynamic_cast<Gtk::Label*>(entry.widget)) {
            label->set_text_with_mnemonic(marked);
        }
    }
}

// GtkGrid visits the child added last first; turned round, the walk follows the order of adding.
void CReadingOrderGrid::forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data)
{
    std::vector<GtkWidget*> children;
    Gtk::Grid::forall_vfunc(includeInternals, [](GtkWidget* child, gpointer list) {
        static_cast<std::vector<GtkWidget*>*>(list)->push_back(child);
    }, &children);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        callback(*it, data);
}

void LabelControl(Gtk::Label& label, Gtk::Widget& control)
{
    label.set_mnemonic_widget(control);
    if (Glib::RefPtr<Atk::Object> accessible = control.get_accessible())
        accessible->set_name(SpokenLabel(label.get_label()));
}

void NameControl(Gtk::Widget& control, const std::string& name, const std::string& description)
{
    Glib::RefPtr<Atk::Object> accessible = control.get_accessible();
    if (!accessible)
        return;
    accessible->set_name(name);
    // An empty description leaves an earlier one in place.
    if (!description.empty())
        accessible->set_description(description);
}

}  // namespace wayfend
