// The wait cursor's count of open waits: begun and ended in pairs, never below none (an end
// with no wait open must not swallow the next wait), and a restore that opens or closes none.
#include "toolkit/WaitCursor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace wayfend {
namespace {

// A program's state of its own for each case.
struct TestState {
    CProgramState state;
};

TEST(WaitCursor, CountsOpenWaits)
{
    using Step = WaitCursorStep;
    struct Case {
        const char* name;
        std::initializer_list<Step> steps;
        int open;
    };
    const Case cases[] = {
        {"nested waits", {Step::Begin, Step::Begin, Step::End}, 1},
        {"every wait ended", {Step::Begin, Step::Begin, Step::End, Step::End}, 0},
        {"a restore opens none", {Step::Restore}, 0},
        {"a restore closes none", {Step::Begin, Step::Restore}, 1},
        {"an end with none open", {Step::End, Step::End}, 0},
        {"a wait after an unmatched end", {Step::End, Step::Begin}, 1},
    };
    for (const Case& c : cases) {
        TestState test;
        for (Step step : c.steps)
            DoWaitCursor(test.state, step);
        EXPECT_EQ(test.state.waitCursorCount, c.open) << c.name;
    }
}

TEST(WaitCursor, ScopeEndsItsWait)
{
    TestState test;
    {
        CWaitCursorScope outer(test.state);
        CWaitCursorScope inner(test.state);
        EXPECT_EQ(test.state.waitCursorCount, 2);
    }
    EXPECT_EQ(test.state.waitCursorCount, 0);
}

}  // namespace
}  // namespace wayfend
