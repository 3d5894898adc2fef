/*
 * Returns valid UTF-8 unchanged and otherwise a copy with U+FFFD for invalid bytes, which can be
 * longer than the input.
 */
#include "toolkit/Utf8.h"

#include <glib.h>

namespace wayfend {

std::string ToDisplayText(const std::string& bytes)
{
    if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr))
        return bytes;
    g_autofree gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
    return valid;
}

}  // namespace wayfend
