// Text shown by GTK must be valid UTF-8. The program's files hold bytes; this turns them into
// text GTK can show, never failing on a cut multi-byte character.
#pragma once

#include <string>

namespace wayfend {

std::string ToDisplayText(const std::string& bytes);

}  // namespace wayfend
