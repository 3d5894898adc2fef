#include "support/ModeIndicatorPlacement.h"

namespace wayfend {

namespace {
// The indicator keeps clear of the frame's right edge by four scroll bar widths and a gap, so
// it sits left of the page's scroll bar, and starts one pixel below the frame's top border.
constexpr int kScrollBarWidthsFromRight = 4;
constexpr int kRightGap = 10;
constexpr int kTopGap = 1;
}  // namespace

std::optional<ScreenRect> PlaceModeIndicator(const ScreenRect& frameRect, const DesktopMetrics& metrics)
{
    if (frameRect.right <= 0 || frameRect.bottom <= 0)
        return std::nullopt;
    ScreenRect place;
    place.right = frameRect.right - (kScrollBarWidthsFromRight * metrics.verticalScrollBarWidth + kRightGap);
    place.top = frameRect.top + metrics.sizingBorderHeight + kTopGap;
    place.left = place.right - kModeIndicatorSize;
    place.bottom = place.top + kModeIndicatorSize;
    return place;
}

}  // namespace wayfend
