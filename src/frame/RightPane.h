// What the sites tree and the administrator mode ask of the main frame: put a view into the
// right pane, and build the browser view anew after the administrator mode changed.
#pragma once

namespace wayfend {

enum class RightView {
    Html,     // the HTML view: the welcome page for the root, nothing for a group
    Browser,  // the browser view, which then shows the address the tree chose
};

class IRightPane {
public:
    virtual ~IRightPane() = default;
    // Puts a view of the kind into the right pane; the browser view is parked and shown again
    // with its history unless its re-creation is pending. Returns true.
    virtual bool ReplaceRightView(RightView view) = 0;
    // Called by the administrator-mode toggle whenever the mode changes: the next browser view
    // shown is a new one.
    virtual void MarkBrowserViewForRecreation() = 0;
};

}  // namespace wayfend
