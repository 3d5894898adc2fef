// The wait after wrong administrator passwords in a row: its growth, its limit (which the
// environment may only lower), what the dialogs say, and the count a right password ends.
#include "core/admin/PasswordGuesses.h"

#include <gtest/gtest.h>

namespace wayfend {
namespace {

using std::chrono::milliseconds;

// Each wrong password from the third on doubles the wait, starting at 2000 ms: the seventh gives
// 2000 * 2^4 = 32000, and the eighth would give 64000 but is cut to the limit of 60000. A row of
// 1000 must still give the limit, so the doubling may not overflow.
TEST(PasswordGuesses, WaitGrowsFromTheThirdWrongPasswordUpToTheLimit)
{
    struct Case {
        int inARow;
        long long longest;
        long long wait;
    };
    const Case cases[] = {
        {0, 60000, 0}, {1, 60000, 0}, {2, 60000, 0}, {3, 60000, 2000}, {4, 60000, 4000}, {5, 60000, 8000},
        {7, 60000, 32000}, {8, 60000, 60000}, {1000, 60000, 60000},
        // A shorter limit caps every wait.
        {3, 1500, 1500}, {9, 1500, 1500}, {2, 1500, 0}, {3, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaitAfterWrongPasswords(c.inARow, milliseconds{c.longest}).count(), c.wait)
            << c.inARow << " with " << c.longest;
}

// Only a plain whole number from 0 to 60000 takes effect. Missing, negative, larger or overflowing
// text, or digits with a blank or unit around them, leaves the 60000 ms limit in place.
TEST(PasswordGuesses, EnvironmentOnlyLowersTheLongestWait)
{
    struct Case {
        std::optional<std::string_view> asked;
        long long longest;
    };
    const Case cases[] = {
        {std::nullopt, 60000}, {"", 60000}, {"1500", 1500}, {"0", 0}, {"59999", 59999}, {"60000", 60000},
        {"600000", 60000}, {"-5", 60000}, {"15s", 60000}, {" 15", 60000}, {"99999999999999999999", 60000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LongestPasswordWait(c.asked).count(), c.longest) << c.asked.value_or("(none)");
}

// Rounding up keeps the text from promising 0 seconds while a wait still runs: 1 ms reads as 1
// second, 1001 ms as 2.
TEST(PasswordGuesses, WaitTextInWholeSecondsRoundedUp)
{
    EXPECT_EQ(PasswordWaitText(milliseconds{2000}), "Wrong password. You can try again in 2 seconds.");
    EXPECT_EQ(PasswordWaitText(milliseconds{1001}), "Wrong password. You can try again in 2 seconds.");
    EXPECT_EQ(PasswordWaitText(milliseconds{1000}), "Wrong password. You can try again in 1 second.");
    EXPECT_EQ(PasswordWaitText(milliseconds{1}), "Wrong password. You can try again in 1 second.");
    EXPECT_EQ(PasswordWaitText(milliseconds{60000}), "Wrong password. You can try again in 60 seconds.");
}

TEST(PasswordGuesses, WaitRunsOutAndARightPasswordEndsTheRow)
{
    CPasswordGuesses guesses;
    // Times are passed in, so the test moves through the wait without sleeping.
    const auto start = CPasswordGuesses::Clock::time_point{} + std::chrono::hours(1);
    EXPECT_EQ(guesses.Refused(start).count(), 0);
    EXPECT_EQ(guesses.Refused(start).count(), 0);
    EXPECT_EQ(guesses.WaitLeft(start).count(), 0);
    EXPECT_EQ(guesses.Refused(start).count(), 2000);
    EXPECT_EQ(guesses.WaitLeft(start).count(), 2000);
    // The wait counts from the refusal: 2000 - 1500 leaves 500, and at exactly 2000 it is over.
    EXPECT_EQ(guesses.WaitLeft(start + milliseconds{1500}).count(), 500);
    EXPECT_EQ(guesses.WaitLeft(start + milliseconds{2000}).count(), 0);
    // The next wrong one after the wait doubles it.
    const auto later = start + milliseconds{2500};
    EXPECT_EQ(guesses.Refused(later).count(), 4000);
    // A wait that ran out does not shorten the row.
    EXPECT_EQ(guesses.InARow(), 4);
    guesses.Accepted();
    EXPECT_EQ(guesses.InARow(), 0);
    // The 4000 ms set at this same moment are dropped along with the count.
    EXPECT_EQ(guesses.WaitLeft(later).count(), 0);
    EXPECT_EQ(guesses.Refused(later).count(), 0);
}

}  // namespace
}  // namespace wayfend
