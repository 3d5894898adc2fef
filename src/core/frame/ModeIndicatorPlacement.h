// Where the mode indicator floats: a 68-pixel square near the top-right corner of the main
// frame, worked out from the frame's rectangle on the screen and two measures of the desktop.
#pragma once

#include <optional>
#include <vector>

namespace wayfend {

// A rectangle in screen pixels; right and bottom lie just outside it.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const ScreenRect&) const = default;
};

// Where the indicator is placed before the frame has first told it its rectangle.
inline constexpr ScreenRect kInitialModeIndicatorRect{700, 500, 766, 650};
// The tiles are 69 pixels square; the window shows 68 of them, cutting the last row and column.
inline constexpr int kModeTileSize = 69;
inline constexpr int kModeIndicatorSize = 68;

struct DesktopMetrics {
    int verticalScrollBarWidth = 0;
    int sizingBorderHeight = 0;
};

// The indicator's rectangle for the frame's rectangle; nothing when the indicator is to be
// hidden: the frame's right or bottom edge is at 0 or less (an empty rectangle, or a frame
// moved off the screen when it is minimised).
std::optional<ScreenRect> PlaceModeIndicator(const ScreenRect& frameRect, const DesktopMetrics& metrics);

// What the indicator must keep clear of: it may lie only inside the frame's client area (not on a
// window manager's title bar or border), and over none of the frame's controls (menu titles,
// tool buttons, the address box and its buttons).
struct FrameLayout {
    ScreenRect clientArea;
    std::vector<ScreenRect> controls;
};

// The place of the same size as `wanted` nearest to it (by the distance it moves) that lies
// inside the area and overlaps none of the controls: `wanted` itself when it is free; nothing
// when there is no such place.
std::optional<ScreenRect> NearestFreePlace(const ScreenRect& wanted, const FrameLayout& layout);

// The indicator's place for the frame: the rectangle of PlaceModeIndicator where it overlaps
// nothing, else the nearest free place, else PlaceModeIndicator's; with no client area known,
// PlaceModeIndicator's.
std::optional<ScreenRect> PlaceModeIndicatorClear(const ScreenRect& frameRect, const DesktopMetrics& metrics,
    const FrameLayout& layout);

}  // namespace wayfend
