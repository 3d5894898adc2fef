// Commands on a route: the first target that handles one takes it, a disabled one stops there
// without running, and a command nobody handles is disabled. Posted work and commands run from
// the main loop once the current handler has returned, and never reach a target that is gone
// by then.
#include "toolkit/Commands.h"

#include <gtest/gtest.h>

#include <glibmm/main.h>

#include <memory>
#include <vector>

namespace wayfend {
namespace {

constexpr int kCommand = 1;

class Target : public CCommandTarget {
public:
    explicit Target(std::vector<int>& ran, int name)
    {
        AddCommand(kCommand, [&ran, name] { ran.push_back(name); });
    }
};

// Handles kCommand (enabled or not) and nothing else.
class Handler : public CCommandTarget {
public:
    Handler(std::vector<int>& ran, int name, bool enabled)
    {
        AddCommand(
            kCommand, [&ran, name] { ran.push_back(name); }, [enabled](CCmdUI& ui) { ui.enabled = enabled; });
    }
};

class Bystander : public CCommandTarget {};

TEST(CommandRoute, FirstTargetThatHandlesTheCommandTakesIt)
{
    std::vector<int> ran;
    Bystander bystander;
    Handler first(ran, 1, /*enabled=*/true);
    Handler second(ran, 2, /*enabled=*/true);
    Handler greyed(ran, 3, /*enabled=*/false);
    struct Case {
        const char* name;
        CommandRoute route;
        bool handled;
        bool enabled;
        std::vector<int> ran;
    };
    const Case cases[] = {
        {"empty route", {}, false, false, {}},
        {"nobody handles it", {&bystander, nullptr}, false, false, {}},
        {"passed over to the first handler", {nullptr, &bystander, &first, &second}, true, true, {1}},
        {"a disabled handler stops it", {&greyed, &first}, true, false, {}},
    };
    for (const Case& c : cases) {
        ran.clear();
        EXPECT_EQ(RouteCommand(c.route, kCommand), c.handled) << c.name;
        EXPECT_EQ(ran, c.ran) << c.name;
        EXPECT_EQ(QueryCommand(c.route, kCommand).enabled, c.enabled) << c.name;
    }
}

void RunPendingWork()
{
    while (Glib::MainContext::get_default()->iteration(/*may_block=*/false)) {
    }
}

TEST(PostedWork, RunsLaterAndOnlyForTargetsStillThere)
{
    std::vector<int> ran;
    auto kept = std::make_unique<Target>(ran, 1);
    auto gone = std::make_unique<Target>(ran, 2);
    PostToTarget(*kept, [&ran] { ran.push_back(10); });
    PostToTarget(*gone, [&ran] { ran.push_back(20); });
    PostCommand(*kept, kCommand);
    PostCommand(*gone, kCommand);
    EXPECT_TRUE(ran.empty());
    gone.reset();
    RunPendingWork();
    EXPECT_EQ(ran, (std::vector<int>{10, 1}));
    // Work posted by work runs on a later turn of the loop, for a target still there.
    ran.clear();
    PostToTarget(*kept, [&] { PostCommand(*kept, kCommand); });
    RunPendingWork();
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

}  // namespace
}  // namespace wayfend
