// The new-window catcher: what the browser view does when a page asks for a new window. The
// window never appears. It is diverted into a hidden catcher (a view with a browser control of
// its own) whose first page is judged like any navigation; a refused page is dropped, an
// allowed one is loaded in the hidden control and, once complete, shown in the main control
// by navigating it to the same URL. The user never sees a second window; an allowed popup
// simply replaces the current page.
//
// The life of a catcher, by the events that reach it:
//  - created: hidden, refusing drops, its first navigation pending;
//  - its BeforeNavigate2, URL refused: cancelled, destruction posted;
//  - its BeforeNavigate2, URL allowed: loading (every navigation until the first page is
//    complete, such as a redirect, is judged the same way);
//  - its DocumentComplete: the first page is judged once; "about:blank" leaves the catcher
//    pending and shows nothing, an admitted URL leaves it pending and navigates the main
//    control there, any other URL posts its destruction;
//  - pending: destroyed at the main control's next DownloadComplete;
//  - after its first page was judged, every BeforeNavigate2 is cancelled and its control
//    stopped; once its destruction is posted, its events change nothing any more.
//
// A catcher is never destroyed inside one of its own event handlers: rejection posts the
// destroy request, run from the main loop once the handler has returned; acceptance waits for
// the main control.
//
// No page can keep hidden views alive, however many windows it opens:
//  - at most kMaxLiveCatchers catchers live whose destruction is not posted: creating one more
//    first rejects the oldest catcher whose first page has not been judged;
//  - a catcher that has not begun any navigation kCatcherNavigationTimeoutMs after its
//    creation is rejected;
//  - only one catcher waits as pending: accepting another posts the destruction of the older;
//  - while kMaxUndestroyedCatchers catchers exist (their posted destruction not yet run, as
//    when a script opens windows in a loop), a request for a new window gets none at all;
//  - once kMaxCatchersPerPage catchers were made since the main control last completed a
//    download, a request for a new window gets none either: the page's side of every window
//    a script opens lives until the script returns, however soon its catcher goes.
#pragma once

#include "core/guard/NavigationGuard.h"
#include "core/support/WaitCursorStep.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace wayfend {

// A catcher, as the logic names it to its host; ids are never reused.
using CatcherId = std::uint64_t;
inline constexpr CatcherId kNoCatcher = 0;

inline constexpr std::size_t kMaxLiveCatchers = 4;
inline constexpr std::size_t kMaxUndestroyedCatchers = 16;
inline constexpr std::size_t kMaxCatchersPerPage = 16;
inline constexpr unsigned kCatcherNavigationTimeoutMs = 15000;

class ICatcherHost {
public:
    virtual ~ICatcherHost() = default;

    // Creates a hidden catcher window with a browser control of its own, known by `id` from
    // now on; false when it could not be created.
    virtual bool CreateCatcher(CatcherId id) = 0;
    // Whether the catcher's control accepts dropped files or links.
    virtual void SetRegisterAsDropTarget(CatcherId id, bool on) = 0;
    // Stops the catcher control's current download.
    virtual void StopCatcher(CatcherId id) = 0;
    // Posts the catcher's destruction to the view: once the current event handler has returned,
    // the main loop hands it to CCatcherLogic::OnDestroyCatcherMessage.
    virtual void PostDestroyCatcher(CatcherId id) = 0;
    // Destroys the catcher's window and control at once. The logic calls it only from
    // OnDestroyCatcherMessage, OnDownloadComplete and DestroyAllCatchers, never inside the
    // catcher's own events.
    virtual void DestroyCatcher(CatcherId id) = 0;
    // A one-shot timer that calls CCatcherLogic::OnCatcherTimer(id) after the time given. It
    // may be dropped with the catcher; an event for a catcher already gone is ignored.
    virtual void StartCatcherTimer(CatcherId id, unsigned milliseconds) = 0;
    // The main control: navigate it (no flags, target, post data or headers), and its current
    // location (empty when none).
    virtual void NavigateMain(const std::string& url) = 0;
    virtual std::string GetMainLocationURL() = 0;
    virtual void DoWaitCursor(WaitCursorStep step) = 0;
    // Carries out what the view's guard asked for while judging a catcher's page: the reject
    // sound and the refusal it announces (a catcher's page never leaves the main control's).
    virtual void CarryOut(const GuardEffects& effects) = 0;
};

// The catchers of one browser view. Admission and the download test are the view's guard's.
class CCatcherLogic {
public:
    CCatcherLogic(ICatcherHost& host, CNavigationGuard& guard);
    CCatcherLogic(const CCatcherLogic&) = delete;
    CCatcherLogic& operator=(const CCatcherLogic&) = delete;

    // NewWindow2 of the main control: the catcher whose control the new window opens in, or
    // kNoCatcher when none may be created (the engine then opens no window).
    CatcherId OnNewWindow2();

    // BeforeNavigate2 of a catcher's control: sets `cancel` (false on entry) when it must not
    // load the URL.
    void OnCatcherBeforeNavigate2(CatcherId id, std::string_view url, bool& cancel);
    // DocumentComplete of a catcher's control.
    void OnCatcherDocumentComplete(CatcherId id, std::string_view url);

    // The destruction posted through the host, arriving from the main loop.
    void OnDestroyCatcherMessage(CatcherId id);
    // DownloadComplete of the main control (after the view has shown the address).
    void OnDownloadComplete();
    // The timer started for a new catcher.
    void OnCatcherTimer(CatcherId id);
    // Destroys every catcher left, when the view itself goes (never inside a catcher's event).
    void DestroyAllCatchers();

    // A catcher's page asking to print itself or for a file chooser: a hidden page gets
    // neither, silently.
    static PageRequestDecision OnCatcherPageRequest(PageRequest) { return {.refused = true}; }

    // True when the URL may be loaded by a catcher: admitted (never with the sound) and no
    // program or archive download (with the sound). An empty URL stands for the main control's
    // location.
    bool CheckCatcherUrl(std::string_view url);

    // The catcher that waits for the main control's next DownloadComplete, or kNoCatcher.
    CatcherId PendingCatcher() const { return m_pPendingCatcher; }
    // Catchers created and not yet destroyed (those whose destruction is posted included).
    std::size_t CatcherCount() const { return m_catchers.size(); }
    // True while the catcher's first page has not been judged; false for one unknown.
    bool IsFirstNavigation(CatcherId id) const;

private:
    struct Catcher {
        // True until the catcher's first page has been judged.
        bool m_bFirstNavigation = true;
        // Its control has begun an allowed navigation.
        bool navigating = false;
        bool destroyPosted = false;
        // How many of its own event handlers are running (the main control may report a
        // download complete while one does).
        int handlerDepth = 0;
    };
    class HandlerScope;

    Catcher* Find(CatcherId id);
    void RejectCatcher(CatcherId id, std::string_view url);
    void AcceptCatcher(CatcherId id, std::string_view url);
    void PostDestroy(CatcherId id);
    void DestroyNow(CatcherId id);
    void RejectOldestBeyondCap();

    ICatcherHost& m_host;
    CNavigationGuard& m_guard;
    // By id, which is the order of creation.
    std::map<CatcherId, Catcher> m_catchers;
    CatcherId m_pPendingCatcher = kNoCatcher;
    CatcherId m_nextId = 1;
    // Catchers made since the main control last completed a download.
    std::size_t m_nCatchersThisPage = 0;
};

}  // namespace wayfend
