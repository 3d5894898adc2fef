// Posted work and commands: they run from the main loop once the current handler has returned,
// and never reach a target that is gone by then.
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
