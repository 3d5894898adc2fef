// The state both page guards read and keep: the administrator mode, read afresh for every
// event, and the raising of a navigation counter.
#pragma once

#include "settings/AppSettings.h"

#include <cstdint>
#include <limits>

namespace wayfend {

inline bool IsAdminMode()
{
    return g_bAdminMode == 1;
}

// The counter only tells whether any navigation happened since the user's last click; it stops
// at its largest value rather than wrap round to a first navigation.
inline void RaiseNavCount(std::int32_t& count)
{
    if (count < std::numeric_limits<std::int32_t>::max())
        ++count;
}

}  // namespace wayfend
