#include "core/support/KioskSession.h"

#include <algorithm>
#include <charconv>

namespace wayfend {

unsigned KioskWaitSeconds(unsigned seconds, std::optional<std::string_view> asked)
{
    if (!asked)
        return seconds;
    unsigned value = 0;
    auto [end, error] = std::from_chars(asked->data(), asked->data() + asked->size(), value);
    if (error != std::errc() || end != asked->data() + asked->size() || asked->empty())
        return seconds;
    return std::min(seconds, value);
}

}  // namespace wayfend
