// The one font of the program's dialog headings: bold, 8 points, the desktop's sans face.
#pragma once

#include <pangomm/fontdescription.h>

#include <memory>

namespace wayfend {

extern std::unique_ptr<Pango::FontDescription> dialogBoldFont;

void CreateDialogBoldFont();
void DestroyDialogBoldFont();

}  // namespace wayfend
