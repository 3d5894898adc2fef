// What screen readers read of a control: its name, its description, and the label that names
// it. A label linked to its control names it for them and takes the focus to it by its
// mnemonic; a control without a label is named directly.
#pragma once

#include <gtkmm/container.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include <string>

namespace wayfend {

// Links the label to the control it names (the labelled-by relation; its mnemonic, if any,
// focuses the control) and names the control with the label's text, its colon and mnemonic
// mark left out.
void LabelControl(Gtk::Label& label, Gtk::Widget& control);

// Names a control that has no label of its own; a description says more (empty for none).
void NameControl(Gtk::Widget& control, const std::string& name, const std::string& description = {});

// Gives every button, check box and linked label inside the window that has none a mnemonic:
// Alt and one letter of its text, each letter once, a word's first letter where it can be. The
// texts themselves stay as they are written (and translated); the letters are chosen as the
// window is shown, in the language it shows.
void AssignMnemonics(Gtk::Container& window);

// A grid that screen readers read as it is laid out, row by row: the toolkit's own grid hands
// its children out last attached first, so a form is read from its end.
class CReadingOrderGrid : public Gtk::Grid {
protected:
    void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
};

}  // namespace wayfend
