// Printing a page: the engine's print dialog, and the print preview — the page printed to a
// temporary PDF and its pages shown in a window captioned "Print Preview".
#pragma once

#include "core/state/ProgramState.h"
#include "core/support/TextMark.h"
#include "engine/CWebBrowser2.h"

#include <gtkmm/window.h>

namespace wayfend {

inline constexpr const char* kPrintPreviewCaption = N_("Print Preview");

// What the print dialog offers in the state's mode now: the administrator may print to a file, a
// user only to a printer.
PrintTargets PrintTargetsNow(const CProgramState& state);
// The print dialog for the page, with PrintTargetsNow().
void PrintPage(const CProgramState& state, CWebBrowser2& browser, Gtk::Window* parent);
// The preview goes by the state's print preference, while it is open too.
void ShowPrintPreview(const CProgramState& state, CWebBrowser2& browser);

}  // namespace wayfend
