// The reduced navigation guard of the HTML view, the pane that shows the welcome page: its
// home page and the blank page pass untested, the frames a page writes itself load with it,
// downloads, popups and pages that are not admitted are refused, and a script link with a web
// address is replaced by a navigation to it. It asks for no sound of its own (an announced
// refusal and the download test do), never goes back and shows no address. A failed navigation
// ends the program only while the start page's first load at start-up is under way; any later
// one leaves the program running, with the unreachable-site page in the view. Same host
// interface and decision records as the browser view's guard.
#pragma once

#include "core/guard/GuardDecision.h"
#include "core/guard/GuardHost.h"
#include "core/guard/InputRules.h"
#include "core/guard/NavigationFailure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// Whether the HTML view shows a page, or nothing (a group's empty page).
enum class PageShown { No, Yes };

// What a failed navigation of the view leads to.
struct NavigateErrorDecision {
    // The log entry written, as written.
    std::string logText;
    // The start page failed at start-up: the program shows this message and ends with a status
    // that is not 0. Without it the view shows the unreachable-site page and goes on.
    std::optional<std::string> endProgramMessage;
};

class CHtmlViewGuard {
public:
    explicit CHtmlViewGuard(IGuardHost& host);
    CHtmlViewGuard(const CHtmlViewGuard&) = delete;
    CHtmlViewGuard& operator=(const CHtmlViewGuard&) = delete;

    // BeforeNavigate2 of the view's control; the record says whether the navigation must not
    // proceed.
    NavigationDecision OnBeforeNavigate2(std::string_view url);

    // The start page's first load at start-up begins: until it completes, fails, or the user
    // presses the mouse in the view, a failure ends the program.
    void BeginStartPageFirstLoad() { m_bStartPageFirstLoad = true; }
    bool IsStartPageFirstLoad() const { return m_bStartPageFirstLoad; }
    // DocumentComplete of the view's control.
    void OnDocumentComplete() { m_bStartPageFirstLoad = false; }
    // NavigateError of the view's control: always logged; it ends the program only during the
    // start page's first load. `restart` says who starts the program again then.
    NavigateErrorDecision OnNavigateError(const NavigationFailure& failure, Restart restart);

    // A left press anywhere in the view starts a new count of navigations (and ends the start
    // page's first load: what fails from then on may be the user's link); right presses and
    // right double clicks are swallowed unless in administrator mode.
    InputVerdict OnMouseInput(const MouseInput& input);

    // A page's own requests: printing while printing is allowed and the view shows a page
    // (sounded when refused), the context menu only for the administrator; file choosers
    // never, silently.
    PageRequestDecision OnPageRequest(PageRequest request, PageShown pageShown);
    // What admission goes by changed (the sites list or the preferences were read again):
    // whether the page on screen may stay, as the home page, the blank page and an admitted page
    // may. The view shows its home page again in place of one that may not.
    bool KeepsPageOnScreen();

    RefusalSound NavSoundFlag() const { return m_nNavCount == 0 ? RefusalSound::Announced : RefusalSound::Silent; }
    std::int32_t NavCount() const { return m_nNavCount; }
    void SetNavCount(std::int32_t count) { m_nNavCount = count; }

private:
    struct Call;

    void Judge(Call& call);
    bool IsPageOnScreenAdmitted(const GuardContext& context, IGuardHost& host) const;
    void FollowScriptTarget(Call& call, const std::string& target);

    IGuardHost& m_host;
    std::int32_t m_nNavCount = 0;
    bool m_bStartPageFirstLoad = false;
};

}  // namespace wayfend
