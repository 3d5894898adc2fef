// What screen readers read of a control: its name, its description, and the label that names
// it. A label linked to its control names it for them and takes the focus to it by its
// mnemonic; a control without a label is named directly.
#pragma once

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

}  // namespace wayfend
