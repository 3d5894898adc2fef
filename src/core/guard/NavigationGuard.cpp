#include "core/guard/NavigationGuard.h"

#include "core/guard/GuardState.h"
#include "core/guard/GuardText.h"

namespace wayfend {

using namespace guard;

// The working values of one OnBeforeNavigate2 call of the browser view.
struct CNavigationGuard::Call : NavigationCall {
    using NavigationCall::NavigationCall;
    // The admission of the page on screen, asked for a script link without a web address.
    bool scriptPageVerdict = false;
};

int IsBlockedDownload(const GuardContext& context, std::string_view url, GuardEffects& effects)
{
    if (context.adminMode)
        return 0;
    int words = CountDownloadWords(url);
    if (words != 0) {
        ++effects.rejectSounds;
        effects.notice = RefusalNotice{RefusalKind::Download, std::string(url)};
    }
    return words;
}

CNavigationGuard::CNavigationGuard(IGuardHost& host)
    : m_host(host)
{
}

NavigationDecision CNavigationGuard::OnBeforeNavigate2(std::string_view url)
{
    // A frame the page writes itself is part of the page on screen, which was judged when it
    // came: it loads with it and is not announced by the sound either.
    return JudgeNavigation<Call>(
        m_host, url, HomePage::Judged,
        [this](const GuardContext& context, IGuardHost& host) { return IsPageOnScreenAdmitted(context, host); },
        [this](Call& call) {
            Judge(call);
            NoteRefusal(call, NavSoundFlag());
            Close(call);
        });
}

int CNavigationGuard::IsBlockedDownload(std::string_view url, GuardEffects& effects)
{
    return wayfend::IsBlockedDownload(m_host.GetGuardContext(), url, effects);
}

bool CNavigationGuard::IsUrlAllowed(std::string_view url, RefusalSound soundFlag, GuardEffects& effects)
{
    return AskAdmission(m_host, m_host.GetGuardContext(), url, soundFlag, effects);
}

bool CNavigationGuard::Ask(Call& call, std::string_view url, RefusalSound soundFlag) const
{
    return AskAdmission(call.host, call.context, url, soundFlag, call.decision);
}

// The rules in their order; the first that decides ends the judging.
void CNavigationGuard::Judge(Call& call)
{
    std::string_view lower = call.lower;
    // Reached only when the page on screen is not admitted: its own frames are refused with it.
    if (IsPageWrittenDocument(call.url))
        return call.Refuse(GuardRule::OwnFrame, Counted::No);
    if (Contains(lower, kNavCancel))
        return call.Refuse(GuardRule::NavCancel, Counted::No);
    // The download test has requested the sound already; the closing steps request it again
    // (the view plays it once).
    if (wayfend::IsBlockedDownload(call.context, lower, call.decision) != 0)
        return call.Refuse(GuardRule::Download, Counted::Yes);
    if (!call.context.allowMailTo && !call.context.adminMode && Contains(lower, kMailTo))
        return call.Refuse(GuardRule::MailTo, Counted::Yes);
    // Only a URL the engine would run as a script meets the script rules: one that merely
    // mentions "javascript:" (http://other.org/?javascript:) is a web address like any other.
    if (IsScriptLink(call.url) && JudgeScriptLink(call) == ScriptStep::Finish)
        return;
    // A script link that got no verdict (it has no web address and the page on screen is not
    // admitted, or its web address has no closing apostrophe) is a popup attempt whatever the
    // word rules say.
    if (!call.scriptPageVerdict && IsPopupAttempt(call.context, call.url, lower))
        return BlockPopup(call);
    if (!call.context.adminMode) {
        // A refusal by the admission test is announced by the sound when it is due.
        if (!call.scriptPageVerdict && !Ask(call, call.url, NavSoundFlag()))
            return call.Refuse(GuardRule::NotListed, Counted::No);
        if (IsSearchEngine(call.context, lower)) {
            call.decision.byWordRule = true;
            return call.Refuse(GuardRule::SearchEngine, Counted::Yes);
        }
    }
    Allow(call);
}

bool CNavigationGuard::IsPageOnScreenAdmitted(const GuardContext& context, IGuardHost& host) const
{
    // A location that cannot be read is empty text, which is never admitted.
    std::string location = host.GetLocationURL();
    return !location.empty() && host.AdmitUrl(context, location) == UrlAdmission::Allowed;
}

// A script link never runs when it mails, bookmarks or (unless allowed) prints the page. When it
// carries a web address, the script is replaced by a navigation to that address; otherwise it
// runs only on a page that is itself admitted.
CNavigationGuard::ScriptStep CNavigationGuard::JudgeScriptLink(Call& call)
{
    std::string_view lower = call.lower;
    if (Contains(lower, kMailThis) || Contains(lower, kMessageThis)) {
        call.Refuse(GuardRule::ScriptMail, Counted::Yes);
        return ScriptStep::Finish;
    }
    if (Contains(lower, kBookmark)) {
        call.Refuse(GuardRule::ScriptBookmark, Counted::Yes);
        return ScriptStep::Finish;
    }
    if (!call.context.allowPrint && Contains(lower, kPrint)) {
        call.Refuse(GuardRule::ScriptPrint, Counted::Yes);
        return ScriptStep::Finish;
    }
    ScriptTarget target = FindScriptTarget(call.url, ApostropheCut::AtFirst);
    switch (target.kind) {
    case ScriptTargetKind::NoWebAddress: {
        // A location that cannot be read is empty text, which is never admitted.
        std::string location = call.host.GetLocationURL();
        if (!location.empty())
            call.scriptPageVerdict = Ask(call, location, NavSoundFlag());
        return ScriptStep::Continue;
    }
    case ScriptTargetKind::NoClosingApostrophe:
        return ScriptStep::Continue;
    case ScriptTargetKind::Found:
        break;
    }
    call.Refuse(GuardRule::ScriptTarget, Counted::No);
    if (FollowsScriptTarget(call, target.url))
        call.host.Navigate(target.url);
    return ScriptStep::Finish;
}

// The administrator follows every script target except one that writes a page or opens a
// window; a user follows it only when the target is admitted. (The navigation to the target is
// judged again by the guard as soon as the control announces it.)
bool CNavigationGuard::FollowsScriptTarget(Call& call, const std::string& target)
{
    if (call.context.adminMode)
        return !Contains(call.lower, kDocumentWriteHtml) && !Contains(call.lower, kWindowOpen);
    return Ask(call, target, NavSoundFlag());
}

// A popup attempt: refused silently, but recorded, in administrator mode too.
void CNavigationGuard::BlockPopup(Call& call)
{
    call.Refuse(GuardRule::Popup, Counted::No);
    call.decision.byWordRule = !IsScriptLink(call.url);
    std::string location = call.host.GetLocationURL();
    call.host.WriteLog(PopupLogText(location, call.url), LogCount::Always, LogBox::None);
}

void CNavigationGuard::Allow(Call& call)
{
    call.rule = call.scriptPageVerdict ? GuardRule::ScriptPage : GuardRule::Allowed;
    call.host.ShowAddress(std::string(call.url));
}

// The closing steps of every call but the blank page's: the sound for counted refusals, the
// counter, and leaving a page that is not admitted as soon as anything on it is refused.
void CNavigationGuard::Close(Call& call)
{
    if (call.refusalCount != 0)
        ++call.decision.rejectSounds;
    // Raised only now: a navigation this call started has been judged with the counter the
    // call found.
    RaiseNavCount(m_nNavCount);
    if (!call.cancel)
        return;
    std::string location = call.host.GetLocationURL();
    // The counter has just been raised, so this refusal is not announced.
    if (!location.empty() && !Ask(call, location, NavSoundFlag())) {
        call.decision.goBack = true;
        ++call.decision.rejectSounds;
    }
}

GuardEffects CNavigationGuard::OnDocumentComplete()
{
    GuardEffects effects;
    const GuardContext context = m_host.GetGuardContext();
    std::string location = m_host.GetLocationURL();
    if (!location.empty() && !AskAdmission(m_host, context, location, NavSoundFlag(), effects)) {
        effects.goBack = true;
        return effects;
    }
    m_host.ShowAddress(location);
    return effects;
}

GuardEffects CNavigationGuard::OnAdmissionChanged()
{
    GuardEffects effects;
    const GuardContext context = m_host.GetGuardContext();
    const std::string location = m_host.GetLocationURL();
    if (!location.empty() && !AskAdmission(m_host, context, location, RefusalSound::Silent, effects))
        effects.goBack = true;
    return effects;
}

PageRequestDecision CNavigationGuard::OnPageRequest(PageRequest request)
{
    const GuardContext context = m_host.GetGuardContext();
    switch (request) {
    case PageRequest::Print:
        if (context.allowPrint)
            return {};
        return {.refused = true, .rejectSound = true, .notice = RefusalKind::Printing};
    case PageRequest::ContextMenu:
        return {.refused = !context.adminMode};
    case PageRequest::FileChooser:
        if (context.adminMode)
            return {};
        return {.refused = true, .rejectSound = true, .notice = RefusalKind::FileChooser};
    }
    // A request not foreseen here is refused.
    return {.refused = true};
}

void CNavigationGuard::OnNavigateError(std::string_view url)
{
    m_host.WriteLog(NavigateErrorLogText(url), LogCount::Always, LogBox::None);
}

InputDecision CNavigationGuard::OnMouseInput(const MouseInput& input)
{
    InputDecision decision;
    const GuardContext context = m_host.GetGuardContext();
    switch (input.kind) {
    case MouseKind::LeftPress:
        // A press on a scroll bar is no click in the page and leaves the count alone.
        if (!IsInPageArea(input.position, input.control, m_scrollBars))
            return decision;
        m_nNavCount = 0;
        if (std::string location = m_host.GetLocationURL();
            !AskAdmission(m_host, context, location, RefusalSound::Announced, decision)) {
            // A page off the list does not stay on screen once the user turns to it.
            decision.goBack = !location.empty();
            decision.verdict = InputVerdict::Swallow;
        }
        return decision;
    case MouseKind::RightPress:
    case MouseKind::RightDoubleClick:
        if (!context.adminMode)
            decision.verdict = InputVerdict::Swallow;
        return decision;
    case MouseKind::Other:
        break;
    }
    return decision;
}

}  // namespace wayfend
