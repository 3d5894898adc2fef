// The one font of the program's dialog headings: bold, 8 points, the desktop's sans face.
#pragma once

#include <pangomm/fontdescription.h>

namespace wayfend {

Pango::FontDescription DialogBoldFont();

}  // namespace wayfend
