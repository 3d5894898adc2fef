// Where the mode indicator floats: a 68-pixel square near the top-right corner of the main
// frame, worked out from the frame's rectangle on the screen and two measures of the desktop.
#pragma once

#include <optional>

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

}  // namespace wayfend
