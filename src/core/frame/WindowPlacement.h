// Where the program's own windows open: over the main frame's page area (the right pane), never
// over its menu bar, toolbar or sites tree, with a window manager or without one. At a kiosk
// with no window manager a window cannot be moved by its user: one that opened over the bars
// and the tree would hide the very controls a visitor needs.
#pragma once

#include "core/frame/ModeIndicatorPlacement.h"

namespace wayfend {

// A window's size on the screen, with the window manager's frame around it where there is one.
struct WindowExtent {
    int width = 0;
    int height = 0;
};

enum class Resizable { No, Yes };

// Room left between a window made smaller to fit and the page area's edges.
inline constexpr int kPageAreaMargin = 8;

// The window's rectangle: centred over the page area. A resizable window larger than the area
// (less its margin) is made as large as that; one that cannot be made smaller keeps its size
// with its top-left corner inside the area, reaching past the area's right or bottom edge
// rather than over the bars or the tree.
ScreenRect PlaceOverPageArea(const ScreenRect& pageArea, WindowExtent extent, Resizable resizable);

}  // namespace wayfend
