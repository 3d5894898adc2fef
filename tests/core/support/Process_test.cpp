// Starting other programs: exit statuses as a shell reports them, captured output, the C
// locale for a tool whose messages are read, and a started process heard from the main loop.
#include "core/support/Process.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <optional>
#include <string>
#include <vector>

namespace wayfend {
namespace {

TEST(Process, RunReportsHowTheProgramEnded)
{
    struct Case {
        std::string script;
        int exitStatus;
    };
    const Case cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        // A signal counts as 128 plus its number, so a killed tool is never read as success.
        {"kill -KILL $$", 128 + 9},
        {"kill -TERM $$", 128 + 15},
    };
    for (const Case& c : cases) {
        const ProcessResult result = RunProcess({"sh", "-c", c.script});
        EXPECT_TRUE(result.started) << c.script;
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.script;
    }
    EXPECT_FALSE(RunProcess({"wayfend-no-such-program-here"}).started);
    EXPECT_FALSE(RunProcess({}).started);
}

TEST(Process, CapturedOutputKeepsItsStreamsApartInTheCLocale)
{
    const std::vector<std::string> command{"sh", "-c", "printf '%s' \"$LC_ALL\"; printf 'err' >&2; read line", "sh"};
    const ProcessResult read = RunProcess(command, ProcessOptions{/*cLocale=*/true, /*captureOutput=*/true});
    ASSERT_TRUE(read.started);
    EXPECT_EQ(read.out, "C");
    EXPECT_EQ(read.err, "err");
    // Standard input is empty: the read finds its end at once and fails.
    EXPECT_EQ(read.exitStatus, 1);
    // An argument is one argument, however a shell would split it.
    const ProcessResult echoed =
        RunProcess({"printf", "%s|", "a b", "$HOME", "'q'"}, ProcessOptions{/*cLocale=*/false, /*captureOutput=*/true});
    EXPECT_EQ(echoed.out, "a b|$HOME|'q'|");
}

TEST(Process, StartedProcessIsHeardFromTheMainLoop)
{
    g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
    std::optional<int> heard;
    ASSERT_TRUE(StartProcess({"sh", "-c", "exit 7"}, [&](int status) {
        heard = status;
        g_main_loop_quit(loop);
    }));
    g_main_loop_run(loop);
    EXPECT_EQ(heard, 7);
    EXPECT_FALSE(StartProcess({"wayfend-no-such-program-here"}, [&](int status) { heard = status; }));
    EXPECT_TRUE(StartProcess({"true"}));
}

}  // namespace
}  // namespace wayfend
