// CProjectHtmlView: the right-pane view for the tree's root and groups. For the root it shows
// the welcome page and makes it the home page; for a group it shows nothing. It has no address
// box and applies the reduced guard. A page that cannot be reached shows the unreachable-site
// page, as in the browser view; only the start page that fails at start-up ends the program.
#pragma once

#include "browse/EngineGuardHost.h"
#include "engine/CWebBrowser2.h"
#include "core/guard/HtmlViewGuard.h"
#include "toolkit/Commands.h"

#include <gtkmm/box.h>

#include <functional>
#include <string>

namespace wayfend {

// Which page the HTML view shows.
enum class HtmlPage {
    None,     // a group's: nothing
    Welcome,  // the tree's root: the welcome page, which becomes the home page
};

// What the HTML view asks of the window that shows it.
struct HtmlViewHooks {
    // Sets the main window's caption.
    std::function<void(const std::string& caption)> setCaption;
    // Ends the program after the start page failed at start-up (its message answered): with an
    // exit status that is not 0.
    std::function<void()> startPageFailed;
    // Told of each refusal the user meets.
    RefusalListener refusal;
};

class CProjectHtmlView : public Gtk::Box, public CCommandTarget, public CEngineGuardHost {
public:
    // The view goes by the state and browses in the context.
    CProjectHtmlView(CProgramState& state, CWebContext& context, HtmlViewHooks hooks);
    ~CProjectHtmlView() override;

    // The page that the next OnInitialUpdate shows; the welcome page until set.
    void SetPage(HtmlPage page) { m_page = page; }
    // Whether the view shows the start page as the program starts, or later (the tree's root
    // chosen again).
    enum class Update { Later, AtStartUp };
    // Shows the page that SetPage chose.
    void OnInitialUpdate(Update when = Update::Later);

    const std::string& CurrentPage() const { return m_strCurrentPage; }
    CWebBrowser2& Browser() { return m_browser; }
    // What admission goes by changed: a page followed from the start page that is no longer
    // admitted gives way to the start page.
    void JudgePageAgain();
    // The view is out of sight for good and goes a moment later: what its page still does acts
    // on nothing. A navigation, a print, a menu or a file chooser it asks for is refused without
    // a sound or a notice, and a failed load (the start page's first one too) neither shows a
    // page nor ends the program.
    void Retire() { m_bRetired = true; }

    // IGuardHost
    std::string GetLocationURL() override;
    void Navigate(const std::string& url) override;
    void ShowAddress(const std::string& url) override;

protected:
    // CEngineGuardHost
    void ShowNotice(const std::string& text) override;
    // The view's focus is its page's: the view itself takes none.
    void on_grab_focus() override;

private:
    void SetupCallbacks();
    // The view shows a page, not a group's empty page.
    bool IsPageShown() const;
    bool PrintAllowed() const;
    void on_navigate_error(const NavigationFailure& failure);
    bool on_button_press(GdkEventButton* event);

    HtmlViewHooks m_hooks;
    // A web process of its own, not the browser view's: a process shared with the browser view
    // keeps what every start page it showed left behind, and grew past the two processes' sum
    // after a few turns between the start page and a website; the view's own process goes
    // with the view.
    CWebBrowser2 m_browser;
    CHtmlViewGuard m_guard;
    HtmlPage m_page = HtmlPage::Welcome;
    std::string m_strCurrentPage;
    bool m_bClosing = false;
    bool m_bRetired = false;
};

}  // namespace wayfend
