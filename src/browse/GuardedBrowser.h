// The guarded browser: one browser control with the navigation guard and the new-window
// catchers bound to its events. This is where the guard's decisions are applied to the
// engine; the views build on it and add their address row, commands and captions.
#pragma once

#include "browse/EngineGuardHost.h"
#include "engine/CWebBrowser2.h"
#include "core/guard/CatcherLogic.h"
#include "core/guard/NavigationGuard.h"
#include "core/guard/PageLeaving.h"

#include <gtkmm/window.h>
#include <sigc++/trackable.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace wayfend {

class CGuardedBrowser : public CEngineGuardHost,
                        public ICatcherHost,
                        public IPageLeavingHost,
                        public sigc::trackable {
public:
    // The guard goes by the state and tells the listener of each refusal the user meets. The
    // control browses in the context; its pages run in the web process of `shareProcessOf` when
    // one is given.
    CGuardedBrowser(CProgramState& state, CWebContext& context, RefusalListener refusalListener,
        CWebBrowser2* shareProcessOf = nullptr);
    ~CGuardedBrowser() override;

    CWebBrowser2& Browser() { return m_browser; }
    CNavigationGuard& Guard() { return m_guard; }
    CCatcherLogic& Catchers() { return m_catchers; }

    // Raised for every address the guard shows (an allowed navigation, a complete page).
    sigc::signal<void(const std::string& url)> AddressShown;
    // Raised for every navigation the guard judged, with its decision.
    sigc::signal<void(const std::string& url, const NavigationDecision& decision)> NavigationJudged;

    // What admission goes by changed (the sites list or the preferences were read again): a
    // page on screen that is no longer admitted is left for the nearest admitted page.
    void JudgePageAgain();

    // IGuardHost
    std::string GetLocationURL() override;
    void Navigate(const std::string& url) override;
    void ShowAddress(const std::string& url) override;

    // ICatcherHost
    bool CreateCatcher(CatcherId id) override;
    void SetRegisterAsDropTarget(CatcherId id, bool on) override;
    void StopCatcher(CatcherId id) override;
    void PostDestroyCatcher(CatcherId id) override;
    void DestroyCatcher(CatcherId id) override;
    void StartCatcherTimer(CatcherId id, unsigned milliseconds) override;
    void NavigateMain(const std::string& url) override;
    std::string GetMainLocationURL() override;
    void DoWaitCursor(WaitCursorStep step) override;
    // Carries out what a decision of the guard asks of the view: the reject sound, the refusal
    // it announces, leaving the page on screen.
    void CarryOut(const GuardEffects& effects) override;
    using CEngineGuardHost::CarryOut;

    // CEngineGuardHost
    void ShowNotice(const std::string& text) override;

    // IPageLeavingHost
    ViewHistory GetHistory() override;
    void GoToHistory(int offset) override;
    void ShowBlankPage() override;
    bool IsPageAdmitted(std::string_view url) override;
    void StartPatienceTimer(unsigned milliseconds, unsigned ticket) override;

private:
    // A catcher: a hidden window that is never shown, with a control related to the view's.
    struct CatcherWindow {
        explicit CatcherWindow(CWebBrowser2& related);
        Gtk::Window window;
        CWebBrowser2 browser;
    };

    void SetupCallbacks();
    bool on_view_button_press(GdkEventButton* event);
    bool on_view_button_release(GdkEventButton* event);
    void on_posted_destroy(CatcherId id);
    bool on_catcher_timer(CatcherId id);
    void on_leaving_patience_over(unsigned ticket);

    CWebBrowser2 m_browser;
    CNavigationGuard m_guard;
    CCatcherLogic m_catchers;
    std::map<CatcherId, std::unique_ptr<CatcherWindow>> m_catcherWindows;
    // Where the view goes when the guard leaves a page off the list.
    CPageLeaving m_leaving;
    // The mouse buttons whose press the guard swallowed, until they are released.
    std::set<guint> m_swallowedButtons;
};

}  // namespace wayfend
