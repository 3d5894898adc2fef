#include "engine/PrintDialog.h"

#include "core/support/Translation.h"
#include "toolkit/MessageBox.h"

#include <gtk/gtkunixprint.h>

namespace wayfend {

namespace {

constexpr const char* kMessageNoPrinter =
    N_("No printer is set up on this computer.\r\n\r\nAsk your administrator to set one up.");

const char* BackendsFor(PrintTargets targets)
{
    switch (targets) {
    case PrintTargets::Printers:
        return "cups";
    case PrintTargets::PrintersAndFiles:
        return "file,cups";
    case PrintTargets::FileOnly:
        return "file";
    }
    return "cups";
}

// Whether the loaded backends offer any printer. GTK waits until each backend has listed its
// printers; with no print server that is at once.
bool AnyPrinter()
{
    bool found = false;
    gtk_enumerate_printers(
        +[](GtkPrinter*, gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return TRUE;  // one is enough
        },
        &found, nullptr, /*wait=*/TRUE);
    return found;
}

}  // namespace

void LimitPrintTargets(PrintTargets targets)
{
    // GTK reads the setting each time a dialog or a print job loads its backends.
    g_object_set(gtk_settings_get_default(), "gtk-print-backends", BackendsFor(targets), nullptr);
}

void RunPrintDialog(WebKitPrintOperation* operation, GtkWindow* parent, PrintTargets targets,
    std::string_view captionHead)
{
    LimitPrintTargets(targets);
    if (!AnyPrinter()) {
        ShowMessageBox(captionHead, kMessageNoPrinter);
        return;
    }
    webkit_print_operation_run_dialog(operation, parent);
}

}  // namespace wayfend
