// Printing a page: the engine's print dialog, and the print preview — the page printed to a
// temporary PDF and its pages shown in a window captioned "Print Preview".
#pragma once

#include "core/support/TextMark.h"
#include "engine/CWebBrowser2.h"

#include <gtkmm/window.h>

namespace wayfend {

inline constexpr const char* kPrintPreviewCaption = N_("Print Preview");

// What the print dialog offers now: the administrator may print to a file, a user only to a
// printer.
PrintTargets PrintTargetsNow();
// The print dialog for the page, with PrintTargetsNow().
void PrintPage(CWebBrowser2& browser, Gtk::Window* parent);
void ShowPrintPreview(CWebBrowser2& browser);

}  // namespace wayfend
