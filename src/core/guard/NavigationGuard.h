// The navigation guard of the browser view: the rules that judge every event of the view's
// browser control (navigations, errors) and the page input the view looks at before the page
// gets it, so that a user stays on the websites of the list. Files are never downloaded, a
// page never closes the view and nothing dropped reaches the page: the engine wrapper refuses
// these at their chokepoints, whatever the mode, so no rule here decides them.
//
// The guard is pure: a URL, the counter of navigations since the user's last click and the
// context the host fills for every event (the administrator mode, the e-mail, print and file
// preferences, the sites list) decide. Each event's decision record holds the verdict and what
// the view is to carry out afterwards: the reject sound, the refusals it announces and leaving
// the page on screen. The host answers admission and the location, and takes the log, the
// address box and the control's navigation to a script link's web address.
//
// Nested navigations: the host's Navigate may announce the navigation it starts by a nested
// OnBeforeNavigate2 before it returns. Each call works on its own working values and record;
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

// How many of the download words "exe" and "zip" the URL's last suffix holds (0, 1 or 2), with
// a request of the reject sound when it is not 0; always 0 in administrator mode. The words are
// matched with case: the browser view passes lower-cased text, the catcher check the URL as
// received.
int IsBlockedDownload(const GuardContext& context, std::string_view url, GuardEffects& effects);

class CNavigationGuard {
public:
    explicit CNavigationGuard(IGuardHost& host);
    CNavigationGuard(const CNavigationGuard&) = delete;
    CNavigationGuard& operator=(const CNavigationGuard&) = delete;

    // BeforeNavigate2 of the control, for the page and for every frame in it. The record says
    // whether the navigation must not proceed, what decided, what was asked of the host and what
    // the view is to carry out.
    NavigationDecision OnBeforeNavigate2(std::string_view url);
    // The download test in the host's context now, noting its sound in `effects`.
    int IsBlockedDownload(std::string_view url, GuardEffects& effects);
    // DocumentComplete: leaves a page that is not admitted, else shows its address.
    GuardEffects OnDocumentComplete();
    // What admission goes by changed while the page is on screen (the sites list or the
    // preferences were read again): a page no longer admitted is left as a refused navigation
    // leaves it, without the reject sound, since the user asked for nothing.
    GuardEffects OnAdmissionChanged();
    // NavigateError: a log entry; what shows in the failed page's place is the view's ErrorPage.
    void OnNavigateError(std::string_view url);

    // The mouse rules: a left press in the page area starts a new count of navigations (and is
    // swallowed with the reject sound on a page that is not admitted, which the view then
    // leaves); right presses and right
    // double clicks are swallowed unless in administrator mode (no context menu for users).
    InputDecision OnMouseInput(const MouseInput& input);
    // A page's own requests: printing while printing is allowed, the context menu and file
    // choosers only for the administrator; every refusal but the context menu's is sounded.
    PageRequestDecision OnPageRequest(PageRequest request);
    // The scroll bars that a left press on them does not count as a click in the page; read
    // once by the view from the desktop's metrics.
    void SetScrollBarMetrics(ScrollBarMetrics bars) { m_scrollBars = bars; }

    // The view's admission test in the host's context now, for the new-window catcher; a
    // refusal is noted in `effects` as announced when soundFlag is Announced.
    bool IsUrlAllowed(std::string_view url, RefusalSound soundFlag, GuardEffects& effects);
    // The notice of an address admission refused, in the host's context now.
    RefusalNotice RefusedAddressNotice(std::string_view url)
    {
        return wayfend::RefusedAddressNotice(m_host.GetGuardContext(), url);
    }
    // Announced when no navigation happened since the user's last click: only then does a
    // refusal by the admission test play the reject sound.
    RefusalSound NavSoundFlag() const { return m_nNavCount == 0 ? RefusalSound::Announced : RefusalSound::Silent; }

    std::int32_t NavCount() const { return m_nNavCount; }
    // For tools and tests that start from a given count; the view itself resets the count
    // through the mouse rule and when the user chooses a website (StartUserNavigation).
    void SetNavCount(std::int32_t count) { m_nNavCount = count; }
    // The user chose a website outside the page (in the sites tree): the navigation that follows
    // is the user's own, as after a click in the page, and its refusal is told.
    void StartUserNavigation() { m_nNavCount = 0; }

private:
    struct Call;
    enum class ScriptStep { Continue, Finish };

    void Judge(Call& call);
    bool IsPageOnScreenAdmitted(const GuardContext& context, IGuardHost& host) const;
    bool Ask(Call& call, std::string_view url, RefusalSound soundFlag) const;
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
