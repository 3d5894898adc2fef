// Where the program's windows open: over the frame's page area, never over its bars or tree.
#include "core/frame/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wayfend {

// GoogleTest finds this through argument-dependent lookup when an expectation fails, so it has to
// stay in the namespace of ScreenRect; inside the unnamed namespace below it would not be found.
void PrintTo(const ScreenRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

// The page area of a 1280 x 1024 frame with its tree 216 pixels wide and its bars above.
constexpr ScreenRect kPageArea{216, 70, 1280, 1000};

TEST(WindowPlacement, OverThePageArea)
{
    // The extent is a width and a height, while area and expected are edges: left, top, right,
    // bottom.
    struct Case {
        const char* name;
        ScreenRect area;
        WindowExtent extent;
        Resizable resizable;
        ScreenRect expected;
    };
    // The page area is 1064 x 930, so a 400 x 200 box starts at 216 + (1064 - 400) / 2 = 548 and
    // 70 + (930 - 200) / 2 = 435. The margin is 8 pixels a side: a height of 1100 shrinks to 930 -
    // 16 = 914, from 78 to 992.
    const Case cases[] = {
        {"a small box is centred", kPageArea, {400, 200}, Resizable::No, {548, 435, 948, 635}},
        {"a window as large as the area fills it", kPageArea, {1064, 930}, Resizable::No, {216, 70, 1280, 1000}},
        {"a resizable window too tall is made as tall as the area less its margins", kPageArea, {700, 1100},
            Resizable::Yes, {398, 78, 1098, 992}},
        {"a resizable window too large both ways", {100, 100, 500, 400}, {700, 900}, Resizable::Yes,
            {108, 108, 492, 392}},
        {"a fixed window too large keeps its size from the area's top-left corner", {216, 70, 800, 400},
            {600, 430}, Resizable::No, {216, 70, 816, 500}},
        {"a fixed window too wide only: centred top to bottom", {216, 70, 716, 970}, {600, 430}, Resizable::No,
            {216, 305, 816, 735}},
        {"a tiny area: the margins are dropped", {0, 0, 20, 20}, {100, 100}, Resizable::Yes, {0, 0, 20, 20}},
        {"an empty area keeps a window of one pixel at its corner", {50, 60, 50, 60}, {300, 200}, Resizable::Yes,
            {50, 60, 51, 61}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOverPageArea(c.area, c.extent, c.resizable), c.expected) << c.name;
}

TEST(WindowPlacement, NeverLeftOfOrAboveTheArea)
{
    // The window is square, so 1064 just fits the width but is already taller than the area's 930;
    // 1065 is the first to exceed both.
    for (int width : {1, 300, 1064, 1065, 3000}) {
        for (Resizable resizable : {Resizable::No, Resizable::Yes}) {
            const ScreenRect place = PlaceOverPageArea(kPageArea, {width, width}, resizable);
            EXPECT_GE(place.left, kPageArea.left) << width;
            EXPECT_GE(place.top, kPageArea.top) << width;
            // A fixed window keeps its size and may run past the right and bottom edges, so only a
            // resizable one is held to them.
            if (resizable == Resizable::Yes) {
                EXPECT_LE(place.right, kPageArea.right) << width;
                EXPECT_LE(place.bottom, kPageArea.bottom) << width;
            }
        }
    }
}

}  // namespace
}  // namespace wayfend
