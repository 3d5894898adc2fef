/*
 * Reads the session's kind from the environment and caps a wait by an optional text value.
 */
#include "core/support/KioskSession.h"

#include <glib.h>

#include <algorithm>
#include <charconv>

namespace wayfend {

bool IsKioskSession()
{
    // Worked out on the first call only; a later change of the variable has no effect.
    static const bool kiosk = [] {
        const char* session = g_getenv("WAYFEND_SESSION");
        return session && std::string_view(session) == "kiosk";
    }();
    return kiosk;
}

unsigned KioskWaitSeconds(unsigned seconds, std::optional<std::string_view> asked)
{
    if (!asked)
        return seconds;
    unsigned value = 0;
    auto [end, error] = std::from_chars(asked->data(), asked->data() + asked->size(), value);
    if (error != std::errc() || end != asked->data() + asked->size() || asked->empty())
        return seconds;
    // With 60 seconds given, "5" yields 5 and "90" yields 60.
    return std::min(seconds, value);
}

}  // namespace wayfend
