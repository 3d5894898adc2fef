// The start page's failure message names what was seen and who starts the program again; a
// failed navigation of the HTML view ends the program only during the start page's first load.
#include "tests/core/guard/FakeGuardHost.h"
#include "core/guard/HtmlViewGuard.h"
#include "core/guard/NavigationFailure.h"
#include "core/support/KioskSession.h"

#include <gtest/gtest.h>

namespace wayfend {
namespace {

// Three independent tables of cases. The first compares whole message texts, so wording, line
// breaks and tabs all count. The second brings a guard on a fake host into one of five earlier
// states, reports a failed navigation and reads both the returned decision and the host's log. The
// third checks how a requested wait is parsed and limited. No row depends on an earlier one.
TEST(StartPageFailureMessage, NamesTheCauseAndWhoStartsAgain)
{
    struct Case {
        NavigationFailure failure;
        Restart restart;
        const char* expected;
    };
    const Case cases[] = {
        {{.url = "http://a.org/", .cause = FailureCause::NoNetwork, .reason = "Network is unreachable"}, Restart::ByUser,
            "Your computer is not connected to the Internet.\r\n\r\nWayfend will now close.\r\n"
            "After your internet connection is restored, restart Wayfend."},
        {{.url = "http://a.org/", .cause = FailureCause::ServerUnreachable, .reason = "Connection refused"},
            Restart::BySession,
            "The start page's server could not be reached:\r\n\thttp://a.org/\r\nConnection refused\r\n\r\n"
            "Wayfend will now close.\r\nAfter the server can be reached again, Wayfend starts again by itself."},
        {{.url = "http://a.org/x", .cause = FailureCause::ServerError, .httpStatus = 404, .reason = "Not Found"},
            Restart::ByUser,
            "The start page's server answered with an error: 404 Not Found.\r\n\thttp://a.org/x\r\n\r\n"
            "Wayfend will now close.\r\nAfter the server works again, restart Wayfend."},
        {{.url = "http://a.org:25/", .cause = FailureCause::Refused, .reason = {}}, Restart::ByUser,
            "The start page's address cannot be shown:\r\n\thttp://a.org:25/\r\n\r\nWayfend will now close.\r\n"
            "After the start page is set to an address that can be shown, restart Wayfend."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartPageFailureMessage(c.failure, c.restart), c.expected);
    // With an empty reason the status number has to stand in for it, where the 404 row above shows
    // number and reason together.
    EXPECT_EQ(UnreachableReason({.url = "x", .cause = FailureCause::ServerError, .httpStatus = 599, .reason = {}}),
        "The server answered with the error 599.");
}

TEST(HtmlViewGuardNavigateError, OnlyTheStartPagesFirstLoadEndsTheProgram)
{
    const NavigationFailure failure{.url = "http://a.org/", .cause = FailureCause::ServerUnreachable, .reason = {}};
    enum class Before { Nothing, FirstLoadBegun, Completed, LeftPress, EarlierError };
    struct Case {
        Before before;
        bool ends;
    };
    // The last three rows begin the first load and then let one event end it, so their false
    // proves that the event closed it, not that it never began.
    const Case cases[] = {
        {Before::Nothing, false},
        {Before::FirstLoadBegun, true},
        {Before::Completed, false},
        {Before::LeftPress, false},
        {Before::EarlierError, false},
    };
    // A fresh guard for each row, since the first-load state would otherwise carry over into the
    // next.
    for (const Case& c : cases) {
        test::FakeGuardHost host;
        CHtmlViewGuard guard(host);
        if (c.before != Before::Nothing)
            guard.BeginStartPageFirstLoad();
        if (c.before == Before::Completed)
            guard.OnDocumentComplete();
        if (c.before == Before::LeftPress)
            guard.OnMouseInput({.kind = MouseKind::LeftPress, .position = {}, .control = {}});
        // This failure uses up the first load, so its decision is dropped and only the repeat
        // below is judged.
        if (c.before == Before::EarlierError)
            guard.OnNavigateError(failure, Restart::ByUser);
        NavigateErrorDecision decision = guard.OnNavigateError(failure, Restart::ByUser);
        EXPECT_EQ(decision.endProgramMessage.has_value(), c.ends) << static_cast<int>(c.before);
        EXPECT_EQ(decision.logText, "Navigate error, attempted url:\r\n\thttp://a.org/");
        // Stops the test here when nothing was logged, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(host.logs.empty());
        EXPECT_EQ(host.logs.back().count, LogCount::Always);
    }
}

TEST(KioskWaitSeconds, LoweredOnlyByAPlainNumber)
{
    struct Case {
        std::optional<std::string_view> asked;
        unsigned expected;
    };
    // "1" and "0" lower the default of 20, while "90" would raise it and is ignored. A sign, a
    // trailing letter, empty text or a number too large for 64 bits also leaves 20.
    const Case cases[] = {{std::nullopt, 20}, {"1", 1}, {"0", 0}, {"90", 20}, {"", 20}, {"-1", 20}, {"5s", 20},
        {"99999999999999999999", 20}};
    for (const Case& c : cases)
        EXPECT_EQ(KioskWaitSeconds(kKioskMessageSeconds, c.asked), c.expected);
}

}  // namespace
}  // namespace wayfend
