// CProjectHtmlView: the right-pane view for the tree's root and groups. For the root it shows
// the welcome page and makes it the home page; for a group it shows nothing. It has no address
// box, applies the reduced guard, and ends the program when a page cannot be reached.
#pragma once

#include "browse/EngineGuardHost.h"
#include "engine/CWebBrowser2.h"
#include "core/guard/HtmlViewGuard.h"
#include "toolkit/Commands.h"

#include <gtkmm/box.h>

#include <functional>
#include <string>

namespace wayfend {

class CProjectHtmlView : public Gtk::Box, public CCommandTarget, public CEngineGuardHost {
public:
    CProjectHtmlView();
    ~CProjectHtmlView() override;

    // Shows the page that g_nHtmlPageSelector names.
    void OnInitialUpdate();

    const std::string& CurrentPage() const { return m_strCurrentPage; }

    // How the view sets the main window's caption and closes the program.
    static void SetFrameHooks(std::function<void(const std::string&)> setCaption, std::function<void()> closeFrame);

    // IGuardHost
    std::string GetLocationURL() override;
    void Navigate(const std::string& url) override;
    void ShowAddress(const std::string& url) override;

protected:
    // The view's focus is its page's: the view itself takes none.
    void on_grab_focus() override;

private:
    void SetupCallbacks();
    // The view shows a page, not a group's empty page.
    bool IsPageShown() const;
    bool PrintAllowed() const;
    void on_navigate_error(const std::string& url);
    bool on_button_press(GdkEventButton* event);

    // A web process of its own, not the browser view's: a process shared with the browser view
    // keeps what every start page it showed left behind, and grew past the two processes' sum
    // after a few turns between the start page and a website; the view's own process goes
    // with the view.
    CWebBrowser2 m_browser;
    CHtmlViewGuard m_guard;
    std::string m_strCurrentPage;
    bool m_bClosing = false;
};

}  // namespace wayfend
