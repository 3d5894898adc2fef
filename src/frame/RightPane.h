// What the sites tree and the administrator mode ask of the main frame: put a view into the
// right pane, and build the browser view anew after the administrator mode changed.
#pragma once

#include <string>

namespace wayfend {

class CWFDBrowseView;

enum class RightView {
    WelcomePage,  // the HTML view with the welcome page (the tree's root)
    EmptyPage,    // the HTML view with no page (a group)
    Browser,      // the browser view, which then opens the website given
};

class IRightPane {
public:
    virtual ~IRightPane() = default;
    // Puts a view of the kind into the right pane; the browser view is parked and shown again
    // with its history unless its re-creation is pending, and opens the website. Returns true.
    virtual bool ReplaceRightView(RightView view, const std::string& website = {}) = 0;
    // The browser view, in the right pane or parked; none before the frame made it.
    virtual CWFDBrowseView* BrowserView() = 0;
    // Called by the administrator-mode toggle whenever the mode changes: the next browser view
    // shown is a new one.
    virtual void MarkBrowserViewForRecreation() = 0;
};

}  // namespace wayfend
