// The print dialog and what it offers. GTK's print dialog lists every print backend it loads,
// and its "Print to File" brings a file chooser that browses and writes the whole file system:
// a user gets real printers only, the administrator files too.
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

namespace wayfend {

enum class PrintTargets {
    Printers,          // the printers of the print system (CUPS)
    PrintersAndFiles,  // those and "Print to File"
    FileOnly,          // "Print to File" alone, for printing without a dialog (the preview)
};

// Loads only the print backends that offer these targets, for the next dialog or print job.
void LimitPrintTargets(PrintTargets targets);

// Shows the print dialog of the operation, offering the targets. Where it would offer no
// printer at all, a message (its caption headed `captionHead`, the program's name) says so and
// no dialog opens.
void RunPrintDialog(WebKitPrintOperation* operation, GtkWindow* parent, PrintTargets targets,
    std::string_view captionHead);

}  // namespace wayfend
