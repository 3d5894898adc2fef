// The mode indicator's place over the frame's top-right corner, and when it is hidden instead.
#include "core/frame/ModeIndicatorPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wayfend {

// Checks with tables of rectangles where the mode indicator lands: first by the frame's rectangle
// and the desktop metrics alone, then moved off the controls of a layout, then by the search for
// the nearest free place itself. Failing comparisons print their rectangles through this function,
// which GoogleTest finds by argument-dependent lookup, so it must stay in the namespace of
// ScreenRect and out of the unnamed one below.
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
    // With metrics {16, 4} the left edge is the frame's right minus 142 (900 - 142 = 758), and the
    // top is the frame's top plus the second metric plus 1 (50 + 4 + 1 = 55). A negative top is
    // still placed, but a right or bottom edge at 0 or less gives nullopt.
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
    // Stops the test here if there is no place, since the lines below dereference it.
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Width(), kModeIndicatorSize);
    EXPECT_EQ(place->Height(), kModeIndicatorSize);
    EXPECT_EQ(kModeIndicatorSize, kModeTileSize - 1);
}

// The frame of a 1280 x 1024 screen as the program lays it out: menu titles and tool buttons at
// the left, and in the browser view an address box that spans the right pane.
FrameLayout BrowserFrame(int clientTop, int addressTop)
{
    FrameLayout layout;
    layout.clientArea = {0, clientTop, 1280, 1024};
    layout.controls = {{0, clientTop, 40, clientTop + 24}, {40, clientTop, 90, clientTop + 24},
        {4, clientTop + 26, 40, clientTop + 62}, {50, clientTop + 26, 86, clientTop + 62}};
    // A negative addressTop means a view without the address box.
    if (addressTop >= 0)
        layout.controls.push_back({216, addressTop, 1275, addressTop + 30});
    return layout;
}

TEST(ModeIndicatorPlacement, KeepsClearOfTheFramesControls)
{
    const DesktopMetrics metrics{16, 4};
    struct Case {
        const char* name;
        ScreenRect frame;
        FrameLayout layout;
        ScreenRect expected;
    };
    // The rule's place spans 5 to 73 vertically. A box at 70 overlaps it by 3, so it moves up to
    // 2. With the client area from 22 and the box at 80 only 58 pixels are free above, too few for
    // 68, so it goes below the box's bottom, 80 + 30 = 110.
    const Case cases[] = {
        {"nothing in the way: the rule's place", {0, 0, 1280, 1024}, BrowserFrame(0, -1), {1138, 5, 1206, 73}},
        {"over the address box's top border: up by the overlap", {0, 0, 1280, 1024}, BrowserFrame(0, 70),
            {1138, 2, 1206, 70}},
        {"on a window manager's title bar: down into the client area", {0, 0, 1280, 1024}, BrowserFrame(22, 94),
            {1138, 22, 1206, 90}},
        {"no room above the address box: just below it", {0, 0, 1280, 1024}, BrowserFrame(22, 80),
            {1138, 110, 1206, 178}},
        {"no client area known: the rule's place", {0, 0, 1280, 1024}, FrameLayout{}, {1138, 5, 1206, 73}},
        {"no free place at all: the rule's place", {0, 0, 1280, 1024},
            FrameLayout{{0, 0, 1280, 1024}, {{0, 0, 1280, 1024}}}, {1138, 5, 1206, 73}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceModeIndicatorClear(c.frame, metrics, c.layout), c.expected) << c.name;
}

// Of the free places the nearest wins, sideways as well as up and down.
TEST(ModeIndicatorPlacement, NearestFreePlaceMovesTheLeastDistance)
{
    const ScreenRect wanted{100, 100, 168, 168};
    struct Case {
        const char* name;
        std::vector<ScreenRect> controls;
        std::optional<ScreenRect> expected;
    };
    // Right and bottom edges are exclusive: a control starting at 168 does not overlap a square
    // ending there.
    const Case cases[] = {
        {"a control overlapping its right edge by 5: left by 5", {{163, 0, 400, 400}}, ScreenRect{95, 100, 163, 168}},
        {"a control under its bottom by 2: up by 2", {{0, 166, 400, 400}}, ScreenRect{100, 98, 168, 166}},
        {"a touching control is no overlap", {{168, 0, 400, 400}}, wanted},
        {"walled in: nothing", {{0, 0, 400, 400}}, std::nullopt},
    };
    // Unlike PlaceModeIndicatorClear, which falls back to the rule's place, this search reports
    // nullopt when nothing is free.
    for (const Case& c : cases)
        EXPECT_EQ(NearestFreePlace(wanted, FrameLayout{{0, 0, 400, 400}, c.controls}), c.expected) << c.name;
}

}  // namespace
}  // namespace wayfend
