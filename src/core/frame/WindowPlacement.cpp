#include "core/frame/WindowPlacement.h"

#include <algorithm>

namespace wayfend {

namespace {

// The start of a length centred in the span; never before the span's start.
int CentredStart(int spanStart, int spanLength, int length)
{
    return spanStart + std::max(0, (spanLength - length) / 2);
}

// How long a resizable window may be along a span of the page area: the span less its margins,
// or the whole span where the margins would leave too little.
int FittingLength(int length, int spanLength)
{
    const int room = spanLength > 4 * kPageAreaMargin ? spanLength - 2 * kPageAreaMargin : spanLength;
    return std::min(length, std::max(room, 1));
}

}  // namespace

ScreenRect PlaceOverPageArea(const ScreenRect& pageArea, WindowExtent extent, Resizable resizable)
{
    int width = extent.width;
    int height = extent.height;
    if (resizable == Resizable::Yes) {
        width = FittingLength(width, pageArea.Width());
        height = FittingLength(height, pageArea.Height());
    }
    const int left = CentredStart(pageArea.left, pageArea.Width(), width);
    const int top = CentredStart(pageArea.top, pageArea.Height(), height);
    return ScreenRect{left, top, left + width, top + height};
}

}  // namespace wayfend
