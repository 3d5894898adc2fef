// The idle reset's clock: the setting's minutes, lowered (never raised, never switched on) by a
// test's seconds, and where an idle time stands between the notice and the reset.
#include "core/support/IdleReset.h"

#include <gtest/gtest.h>

namespace wayfend {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(IdleResetTimes, TheSettingLoweredOnlyWithTheNoticeThirtySecondsBefore)
{
    struct Case {
        int minutes;
        std::optional<std::string_view> lower;
        std::optional<std::pair<milliseconds, milliseconds>> expected;  // reset, notice
    };
    const Case cases[] = {
        {5, std::nullopt, std::pair{milliseconds(seconds(300)), milliseconds(seconds(270))}},
        {1, std::nullopt, std::pair{milliseconds(seconds(60)), milliseconds(seconds(30))}},
        // Off stays off, whatever the test asks.
        {0, std::nullopt, std::nullopt},
        {0, "5", std::nullopt},
        {-3, "5", std::nullopt},
        // Lowered: a shorter time than a minute has its notice half-way.
        {5, "8", std::pair{milliseconds(seconds(8)), milliseconds(seconds(4))}},
        {5, "1", std::pair{milliseconds(seconds(1)), milliseconds(500)}},
        {5, "120", std::pair{milliseconds(seconds(120)), milliseconds(seconds(90))}},
        // Never raised; only plain positive numbers count.
        {1, "600", std::pair{milliseconds(seconds(60)), milliseconds(seconds(30))}},
        {1, "0", std::pair{milliseconds(seconds(60)), milliseconds(seconds(30))}},
        {1, "-5", std::pair{milliseconds(seconds(60)), milliseconds(seconds(30))}},
        {1, "5s", std::pair{milliseconds(seconds(60)), milliseconds(seconds(30))}},
        {1, "", std::pair{milliseconds(seconds(60)), milliseconds(seconds(30))}},
        {1, "99999999999999999999999", std::pair{milliseconds(seconds(60)), milliseconds(seconds(30))}},
        // The longest setting does not overflow.
        {kMaxIdleResetMinutes, std::nullopt,
            std::pair{milliseconds(seconds(86400)), milliseconds(seconds(86370))}},
    };
    for (const Case& c : cases) {
        auto times = IdleResetTimesFor(c.minutes, c.lower);
        const std::string name = std::to_string(c.minutes) + " " + (c.lower ? std::string(*c.lower) : "(none)");
        ASSERT_EQ(times.has_value(), c.expected.has_value()) << name;
        if (!times)
            continue;
        EXPECT_EQ(times->reset, c.expected->first) << name;
        EXPECT_EQ(times->notice, c.expected->second) << name;
    }
}

TEST(IdleStatus, ActiveThenANoticeCountingDownThenTheReset)
{
    const IdleResetTimes times{.reset = seconds(300), .notice = seconds(270)};
    struct Case {
        milliseconds idle;
        IdlePhase phase;
        int secondsLeft;
    };
    const Case cases[] = {
        {milliseconds(0), IdlePhase::Active, 0},
        {milliseconds(269999), IdlePhase::Active, 0},
        {seconds(270), IdlePhase::Notice, 30},
        // Rounded up: the notice never counts down to 0 before the reset is due.
        {milliseconds(270001), IdlePhase::Notice, 30},
        {milliseconds(299001), IdlePhase::Notice, 1},
        {milliseconds(299999), IdlePhase::Notice, 1},
        {seconds(300), IdlePhase::Reset, 0},
        {seconds(9000), IdlePhase::Reset, 0},
    };
    for (const Case& c : cases) {
        IdleStatus status = IdleStatusAfter(c.idle, times);
        EXPECT_EQ(status.phase, c.phase) << c.idle.count();
        EXPECT_EQ(status.secondsLeft, c.secondsLeft) << c.idle.count();
    }
}

}  // namespace
}  // namespace wayfend
