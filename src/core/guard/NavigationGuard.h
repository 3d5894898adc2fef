// The navigation guard of the browser view: the rules that judge every event of the view's
// browser control (navigations, downloads, errors, window closing) and the page input the view
// looks at before the page gets it, so that a user stays on the websites of the list.
//
// The guard is pure: a URL, the counter of navigations since the user's last click and the
// context the host fills for every event (the administrator mode, the e-mail and print
// preferences, the sites list) decide. Every side effect (cancel aside) goes through the host:
// admission, the reject sound, the log, the control's navigation and history, the address box.
//
// Nested navigations: the host's Navigate and GoBack may announce the navigation they start by
// a nested OnBeforeNavigate2 before they return. Each call works on its own working values;
// only the navigation counter is shared, and each call raises it at its very end, so a nested
// navigation is judged with the counter the outer call found.
#pragma once

#include "core/guard/GuardDecision.h"
#include "core/guard/GuardHost.h"
#include "core/guard/InputRules.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wayfend {

// The "active document" flag of a download request: a page to show, or a file to save.
enum class ActiveDocument { No, Yes };

// How many of the download words "exe" and "zip" the URL's last suffix holds (0, 1 or 2), with
// the reject sound through the host when it is not 0; always 0 in administrator mode. The
// words are matched with case: the browser view passes lower-cased text, the catcher check
// the URL as received.
int IsBlockedDownload(const GuardContext& context, std::string_view url, IGuardHost& host);

class CNavigationGuard {
public:
    explicit CNavigationGuard(IGuardHost& host);
    CNavigationGuard(const CNavigationGuard&) = delete;
    CNavigationGuard& operator=(const CNavigationGuard&) = delete;

    // BeforeNavigate2 of the control, for the page and for every frame in it. The record says
    // whether the navigation must not proceed, what decided and what was asked of the host.
    NavigationDecision OnBeforeNavigate2(std::string_view url);
    int IsBlockedDownload(std::string_view url);
    // DocumentComplete: leaves a page that is not admitted, else shows its address.
    void OnDocumentComplete();
    // FileDownload: only pages of an admitted page may be shown; files are never saved.
    void OnFileDownload(ActiveDocument activeDocument, bool& cancel);
    // NavigateError: a log entry; the control shows its own error page.
    void OnNavigateError(std::string_view url);
    // WindowClosing: a page's script never closes the view.
    void OnWindowClosing(bool& cancel);

    // The mouse rules: a left press in the page area starts a new count of navigations (and is
    // swallowed with the reject sound on a page that is not admitted, which the view then
    // leaves); right presses and right
    // double clicks are swallowed unless in administrator mode (no context menu for users).
    InputVerdict OnMouseInput(const MouseInput& input);
    // A page's own requests: printing while printing is allowed, the context menu and file
    // choosers only for the administrator; every refusal but the context menu's is sounded.
    PageRequestDecision OnPageRequest(PageRequest request);
    // Dropped files never reach the page.
    InputVerdict OnDropFiles() const { return InputVerdict::Swallow; }
    // The scroll bars that a left press on them does not count as a click in the page; read
    // once by the view from the desktop's metrics.
    void SetScrollBarMetrics(ScrollBarMetrics bars) { m_scrollBars = bars; }

    // The view's admission test in the host's context now, for the new-window catcher.
    int IsUrlAllowed(std::string_view url, int soundFlag);
    // 1 when no navigation happened since the user's last click: only then does a refusal by
    // the admission test play the reject sound.
    int NavSoundFlag() const { return m_nNavCount == 0 ? 1 : 0; }

    std::int32_t NavCount() const { return m_nNavCount; }
    // For tools and tests that start from a given count; the view itself only resets the count
    // through the mouse rule.
    void SetNavCount(std::int32_t count) { m_nNavCount = count; }

private:
    struct Call;
    enum class ScriptStep { Continue, Finish };

    void Judge(Call& call);
    bool IsPageOnScreenAdmitted(const GuardContext& context, IGuardHost& host) const;
    ScriptStep JudgeScriptLink(Call& call);
    bool FollowsScriptTarget(Call& call, const std::string& target);
    void BlockPopup(Call& call);
    void Allow(Call& call);
    void Close(Call& call);

    IGuardHost& m_host;
    // Navigations judged since the user's last left click in the page area.
    std::int32_t m_nNavCount = 0;
    ScrollBarMetrics m_scrollBars;
};

}  // namespace wayfend
