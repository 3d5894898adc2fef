#include "toolkit/DialogFont.h"

namespace wayfend {

std::unique_ptr<Pango::FontDescription> dialogBoldFont;

void CreateDialogBoldFont()
{
    // Points, not pixels: Pango scales by the screen's resolution.
    dialogBoldFont = std::make_unique<Pango::FontDescription>("Sans Bold 8");
}

void DestroyDialogBoldFont()
{
    dialogBoldFont.reset();
}

}  // namespace wayfend
