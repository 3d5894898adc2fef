// The mode indicator's place over the frame's top-right corner, and when it is hidden instead.
#include "support/ModeIndicatorPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wayfend {

// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in ScreenRect's own
// namespace; inside the unnamed one below it would not be found, and a failed comparison would
// print raw bytes.
void PrintTo(const ScreenRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

TEST(ModeIndicatorPlacement, PlacedOrHiddenByTheFramesRectangle)
{
    struct Case {
        const char* name;
        ScreenRect frame;
        DesktopMetrics metrics;
        std::optional<ScreenRect> expected;
    };
    // The top follows the frame: 50 + 4 + 1 = 55, and -20 + 4 + 1 = -15, so a negative top alone
    // hides nothing. A right or bottom edge at 0 already does.
    const Case cases[] = {
        {"ordinary frame", {100, 50, 900, 650}, {16, 4}, ScreenRect{758, 55, 826, 123}},
        {"other metrics", {0, 0, 1024, 768}, {12, 0}, ScreenRect{898, 1, 966, 69}},
        {"frame above the screen's top", {10, -20, 500, 400}, {16, 4}, ScreenRect{358, -15, 426, 53}},
        {"empty rectangle (application inactive)", {0, 0, 0, 0}, {16, 4}, std::nullopt},
        {"right edge at 0", {-800, 0, 0, 600}, {16, 4}, std::nullopt},
        {"minimised frame", {-32000, -32000, -31840, -31970}, {16, 4}, std::nullopt},
        {"bottom edge at 0", {0, -600, 800, 0}, {16, 4}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceModeIndicator(c.frame, c.metrics), c.expected) << c.name;
}

TEST(ModeIndicatorPlacement, AlwaysTheShownSquare)
{
    std::optional<ScreenRect> place = PlaceModeIndicator({100, 50, 900, 650}, {16, 4});
    // Stops here when there is no place, since the lines below dereference it.
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Width(), kModeIndicatorSize);
    EXPECT_EQ(place->Height(), kModeIndicatorSize);
    EXPECT_EQ(kModeIndicatorSize, kModeTileSize - 1);
}

}  // namespace
}  // namespace wayfend
