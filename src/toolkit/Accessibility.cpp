#include "toolkit/Accessibility.h"

#include <atkmm/object.h>
#include <atkmm/relation.h>
#include <atkmm/relationset.h>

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
    while (!spoken.empty() && (spoken.back() == ':' || spoken.back() == ' '))
        spoken.pop_back();
    return spoken;
}

}  // namespace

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
    if (!description.empty())
        accessible->set_description(description);
}

}  // namespace wayfend
