#include "toolkit/DialogFont.h"

namespace wayfend {

Pango::FontDescription DialogBoldFont()
{
    // Points, not pixels: Pango scales by the screen's resolution.
    return Pango::FontDescription("Sans Bold 8");
}

}  // namespace wayfend
