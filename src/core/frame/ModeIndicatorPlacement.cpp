#include "core/frame/ModeIndicatorPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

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

namespace {

bool Overlaps(const ScreenRect& a, const ScreenRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
        inner.bottom <= outer.bottom;
}

ScreenRect MovedTo(const ScreenRect& rect, int left, int top)
{
    return ScreenRect{left, top, left + rect.Width(), top + rect.Height()};
}

}  // namespace

std::optional<ScreenRect> NearestFreePlace(const ScreenRect& wanted, const FrameLayout& layout)
{
    auto isFree = [&layout](const ScreenRect& place) {
        return Inside(place, layout.clientArea) &&
            std::none_of(layout.controls.begin(), layout.controls.end(),
                [&place](const ScreenRect& control) { return Overlaps(place, control); });
    };
    if (isFree(wanted))
        return wanted;
    // The nearest free place touches an edge of a control or of the area on each axis where it
    // moved, so only those positions need trying: every left that puts the square just beside
    // an edge, against every such top.
    const int width = wanted.Width(), height = wanted.Height();
    std::vector<int> lefts{wanted.left, layout.clientArea.left, layout.clientArea.right - width};
    std::vector<int> tops{wanted.top, layout.clientArea.top, layout.clientArea.bottom - height};
    for (const ScreenRect& control : layout.controls) {
        lefts.insert(lefts.end(), {control.right, control.left - width});
        tops.insert(tops.end(), {control.bottom, control.top - height});
    }
    std::optional<ScreenRect> best;
    // By the distance moved; of two places as near, the one that moved less upwards or downwards
    // (the indicator stays in its row), then the higher and the more to the right.
    auto rank = [&wanted](const ScreenRect& place) {
        const long dx = place.left - wanted.left, dy = place.top - wanted.top;
        return std::make_tuple(dx * dx + dy * dy, std::labs(dy), place.top, -place.left);
    };
    for (int left : lefts) {
        for (int top : tops) {
            ScreenRect place = MovedTo(wanted, left, top);
            if (isFree(place) && (!best || rank(place) < rank(*best)))
                best = place;
        }
    }
    return best;
}

std::optional<ScreenRect> PlaceModeIndicatorClear(const ScreenRect& frameRect, const DesktopMetrics& metrics,
    const FrameLayout& layout)
{
    std::optional<ScreenRect> place = PlaceModeIndicator(frameRect, metrics);
    if (!place || layout.clientArea.Width() <= 0 || layout.clientArea.Height() <= 0)
        return place;
    if (std::optional<ScreenRect> clear = NearestFreePlace(*place, layout))
        return clear;
    return place;
}

}  // namespace wayfend
