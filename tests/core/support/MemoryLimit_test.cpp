// The web process's memory limit: a quarter of the machine, at most 2 GiB, lowered but never
// raised by what the environment asks for.
#include "core/support/MemoryLimit.h"

#include <gtest/gtest.h>

namespace wayfend {
namespace {

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

TEST(WebProcessMemoryLimit, AQuarterOfTheMachineAtMostTwoGiBAndLoweredOnly)
{
    struct Case {
        std::uint64_t physical;
        std::optional<std::string_view> asked;
        std::uint64_t expectedMiB;
    };
    const Case cases[] = {
        {32 * kGiB, std::nullopt, 2048},
        {8 * kGiB, std::nullopt, 2048},
        {4 * kGiB, std::nullopt, 1024},
        {1 * kGiB, std::nullopt, 256},
        // A machine whose memory could not be read keeps the ceiling.
        {0, std::nullopt, 2048},
        // A tiny machine still gets a limit the engine can show a page with.
        {128ull * 1024 * 1024, std::nullopt, 64},
        // Asked for: lower only, plain numbers only.
        {32 * kGiB, "300", 300},
        {4 * kGiB, "8192", 1024},
        {32 * kGiB, "1", 64},
        {32 * kGiB, "0", 2048},
        {32 * kGiB, "-5", 2048},
        {32 * kGiB, "300MB", 2048},
        {32 * kGiB, "", 2048},
        {32 * kGiB, "99999999999999999999999", 2048},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebProcessMemoryLimitMiB(c.physical, c.asked), c.expectedMiB)
            << c.physical << " " << (c.asked ? std::string(*c.asked) : "(none)");
}

}  // namespace
}  // namespace wayfend
