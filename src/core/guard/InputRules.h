// The input a page view looks at before the page gets it: mouse presses, described without any
// toolkit type, and the verdict whether the press or drop reaches the page; and what a page asks
// of the view besides a navigation, with the verdict on it.
#pragma once

#include "core/guard/RefusalNotice.h"

#include <optional>

namespace wayfend {

struct GuardPoint {
    int x = 0;
    int y = 0;
};

// A rectangle whose right and bottom edges lie just outside it.
struct GuardRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The width of a vertical and the height of a horizontal scroll bar of the page.
struct ScrollBarMetrics {
    int verticalWidth = 0;
    int horizontalHeight = 0;
};

enum class MouseKind { LeftPress, RightPress, RightDoubleClick, Other };

struct MouseInput {
    MouseKind kind = MouseKind::Other;
    // The press and the control's rectangle, in the same co-ordinates (for example both relative
    // to the control, the rectangle then starting at 0, 0).
    GuardPoint position;
    GuardRect control;
};

enum class InputVerdict { Dispatch, Swallow };

// A page asking for what is not a navigation: printing itself (window.print()), its context
// menu, a file chooser (an upload field, which would let a user browse the computer).
enum class PageRequest { Print, ContextMenu, FileChooser };

// What the view does with a page's request: grant or refuse it, and whether the refusal is
// announced by the reject sound.
struct PageRequestDecision {
    bool refused = false;
    bool rejectSound = false;
    // The refusal shown to the user, when it is told.
    std::optional<RefusalKind> notice = std::nullopt;
};

// True when the point lies in the page area: the control's rectangle without the scroll bars at
// its right and bottom edges.
inline bool IsInPageArea(GuardPoint point, GuardRect control, ScrollBarMetrics bars)
{
    return point.x >= control.left && point.x < control.right - bars.verticalWidth
        && point.y >= control.top && point.y < control.bottom - bars.horizontalHeight;
}

}  // namespace wayfend
