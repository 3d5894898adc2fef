// The state both page guards keep: the raising of a navigation counter.
#pragma once

#include <cstdint>
#include <limits>

namespace wayfend {

// The counter only tells whether any navigation happened since the user's last click; it stops
// at its largest value rather than wrap round to a first navigation.
inline void RaiseNavCount(std::int32_t& count)
{
    if (count < std::numeric_limits<std::int32_t>::max())
        ++count;
}

}  // namespace wayfend
