/*
 * Turns a setting in minutes into two thresholds and then places a measured idle time against
 * them. IdleStatusAfter compares with the times that IdleResetTimesFor worked out. No state is
 * kept between calls, so the caller brings the idle time each time.
 */
#include "core/support/IdleReset.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace wayfend {

namespace {

std::optional<std::int64_t> ParseSeconds(std::string_view text)
{
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the test of end is what rejects
    // "30s".
    if (error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<IdleResetTimes> IdleResetTimesFor(int minutes, std::optional<std::string_view> lowerSeconds)
{
    if (minutes <= 0)
        return std::nullopt;
    std::chrono::milliseconds reset = std::chrono::minutes(minutes);
    if (lowerSeconds) {
        if (auto seconds = ParseSeconds(*lowerSeconds); seconds && std::chrono::seconds(*seconds) < reset)
            reset = std::chrono::seconds(*seconds);
    }
    // 5 minutes give a lead of 30 s and a notice at 270 s; a reset at 20 s gives both at 10 s.
    std::chrono::milliseconds lead = std::min<std::chrono::milliseconds>(kIdleNoticeLead, reset / 2);
    return IdleResetTimes{.reset = reset, .notice = reset - lead};
}

IdleStatus IdleStatusAfter(std::chrono::milliseconds idle, const IdleResetTimes& times)
{
    if (idle >= times.reset)
        return IdleStatus{.phase = IdlePhase::Reset};
    if (idle < times.notice)
        return IdleStatus{};
    // Whole seconds left, rounded up: the notice never says 0 before the reset is due.
    auto left = times.reset - idle;
    // duration_cast truncates, so 999 ms are added first: 1 ms left gives 1, 29001 ms give 30.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left + std::chrono::milliseconds(999));
    return IdleStatus{.phase = IdlePhase::Notice, .secondsLeft = static_cast<int>(seconds.count())};
}

}  // namespace wayfend
