// The idle reset's clock: after so many minutes without keyboard or mouse input the program
// starts afresh for the next visitor, with a notice shortly before that any input cancels.
// The rules here are pure: how long the machine has been idle in, what is due out.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace wayfend {

// The setting's default in the kiosk session; elsewhere the reset is off (0) by default.
inline constexpr int kKioskIdleResetMinutes = 5;
// The longest idle time the Preferences dialog offers: a day.
inline constexpr int kMaxIdleResetMinutes = 1440;
// How long the notice shows before the reset, at most.
inline constexpr std::chrono::seconds kIdleNoticeLead{30};

struct IdleResetTimes {
    // Idle time until the reset, and until the notice.
    std::chrono::milliseconds reset{0};
    std::chrono::milliseconds notice{0};
};

// The times for a setting of `minutes` (0 or less: no reset), shortened to `lowerSeconds`
// when that is a plain positive number of seconds below it (a test's environment variable; it
// can only lower the time, never switch on a reset that is off). The notice comes 30 s before
// the reset, or half-way when the whole time is shorter than a minute.
std::optional<IdleResetTimes> IdleResetTimesFor(int minutes, std::optional<std::string_view> lowerSeconds);

enum class IdlePhase {
    Active,  // nothing to show
    Notice,  // the notice is due, with secondsLeft until the reset
    Reset,   // the reset is due
};

struct IdleStatus {
    IdlePhase phase = IdlePhase::Active;
    int secondsLeft = 0;
};

// Where an idle time of `idle` stands.
IdleStatus IdleStatusAfter(std::chrono::milliseconds idle, const IdleResetTimes& times);

}  // namespace wayfend
