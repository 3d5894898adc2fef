#include "admin/DialogLayout.h"

#include "toolkit/Accessibility.h"
#include "toolkit/HelpKey.h"
#include "toolkit/Utf8.h"

#include <gtkmm/box.h>

namespace wayfend {

void SetUpAdminDialog(Gtk::Dialog& dialog, const AdminHooks& hooks, const std::string& caption, unsigned resourceId)
{
    dialog.set_title(ToDisplayText(caption));
    SetWindowHelpId(dialog, resourceId);
    dialog.set_modal(true);
    dialog.set_resizable(false);
    // It opens over the main window's page area, as every window of the program does; with no
    // main window, in the middle of the screen.
    if (Gtk::Window* parent = AdminDialogParent(hooks))
        dialog.set_transient_for(*parent);
    else
        dialog.set_position(Gtk::WIN_POS_CENTER);
    Gtk::Box* content = dialog.get_content_area();
    content->set_spacing(kDialogSpacing);
    content->set_margin_start(kDialogMargin);
    content->set_margin_end(kDialogMargin);
    content->set_margin_top(kDialogMargin);
    content->set_margin_bottom(kDialogMargin);
    // Once the dialog is built and shown, every control has a mnemonic.
    dialog.signal_show().connect([&dialog] { AssignMnemonics(dialog); });
}

void SetUpLabel(Gtk::Label& label)
{
    // 0.0 is the left edge and 1.0 the right; GTK's default of 0.5 would centre the text.
    label.set_xalign(0.0F);
}

void SetUpPasswordEntry(Gtk::Entry& entry, int maxCharacters)
{
    entry.set_visibility(false);
    // GTK counts characters here, not bytes.
    entry.set_max_length(maxCharacters);
    entry.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
}

}  // namespace wayfend
