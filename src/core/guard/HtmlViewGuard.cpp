#include "core/guard/HtmlViewGuard.h"

#include "core/guard/GuardState.h"
#include "core/guard/GuardText.h"
#include "core/guard/NavigationGuard.h"

namespace wayfend {

using namespace guard;


namespace {

// Whether a call ends by raising the navigation counter; the search-engine refusal does not.
enum class Finish { Count, DoNotCount };

}  // namespace

// The working values of one OnBeforeNavigate2 call of the HTML view.
struct CHtmlViewGuard::Call : NavigationCall {
    using NavigationCall::NavigationCall;
    // A script link without "http:" after its start: it runs without further tests.
    bool noWebAddress = false;
    Finish finish = Finish::Count;
};

CHtmlViewGuard::CHtmlViewGuard(IGuardHost& host)
    : m_host(host)
{
}

NavigationDecision CHtmlViewGuard::OnBeforeNavigate2(std::string_view url)
{
    // The view's own home page passes untested, and a frame the welcome page writes itself
    // loads with it.
    return JudgeNavigation<Call>(
        m_host, url, HomePage::Passes,
        [this](const GuardContext& context, IGuardHost& host) { return IsPageOnScreenAdmitted(context, host); },
        [this](Call& call) {
            Judge(call);
            NoteRefusal(call, NavSoundFlag());
            if (call.finish == Finish::Count)
                RaiseNavCount(m_nNavCount);
        });
}

void CHtmlViewGuard::Judge(Call& call)
{
    std::string_view url = call.url;
    std::string_view lower = call.lower;
    if (IsPageWrittenDocument(url))
        return call.Refuse(GuardRule::OwnFrame);
    if (IsBlockedDownload(call.context, lower, call.decision) != 0)
        return call.Refuse(GuardRule::Download);
    // Only a URL the engine would run as a script is a script link; any other is judged below.
    if (IsScriptLink(url)) {
        // The welcome page's script links keep everything up to the last apostrophe.
        ScriptTarget target = FindScriptTarget(url, ApostropheCut::None);
        if (target.kind == ScriptTargetKind::NoWebAddress)
            call.noWebAddress = true;
        if (target.kind == ScriptTargetKind::Found)
            return FollowScriptTarget(call, target.url);
    }
    if (!call.noWebAddress && IsPopupAttempt(call.context, url, lower)) {
        call.Refuse(GuardRule::Popup);
        call.decision.byWordRule = !IsScriptLink(url);
        std::string location = call.host.GetLocationURL();
        LogBox box = call.context.showPopupLog ? LogBox::Show : LogBox::None;
        call.host.WriteLog(PopupLogText(location, url), LogCount::Always, box);
        return;
    }
    if (call.context.adminMode)
        return;
    if (!call.noWebAddress && !AskAdmission(call.host, call.context, url, NavSoundFlag(), call.decision))
        return call.Refuse(GuardRule::NotListed);
    if (IsSearchEngine(call.context, lower)) {
        call.Refuse(GuardRule::SearchEngine);
        call.decision.byWordRule = true;
        call.finish = Finish::DoNotCount;
    }
}

// The page on screen is the welcome page, which passes untested, or a page admission admits.
bool CHtmlViewGuard::KeepsPageOnScreen()
{
    const std::string location = m_host.GetLocationURL();
    return location.empty() || EqualsIgnoreCase(location, kAboutBlank)
        || IsPageOnScreenAdmitted(m_host.GetGuardContext(), m_host);
}

bool CHtmlViewGuard::IsPageOnScreenAdmitted(const GuardContext& context, IGuardHost& host) const
{
    std::string location = host.GetLocationURL();
    if (IsSameUrl(location, context.homePage))
        return true;
    return !location.empty() && host.AdmitUrl(context, location) == UrlAdmission::Allowed;
}

// The script does not run; its web address is followed instead, in administrator mode always,
// otherwise when the address is admitted. The navigation is judged again when announced.
void CHtmlViewGuard::FollowScriptTarget(Call& call, const std::string& target)
{
    call.Refuse(GuardRule::ScriptTarget);
    if (call.context.adminMode || AskAdmission(call.host, call.context, target, NavSoundFlag(), call.decision))
        call.host.Navigate(target);
}

PageRequestDecision CHtmlViewGuard::OnPageRequest(PageRequest request, PageShown pageShown)
{
    const GuardContext context = m_host.GetGuardContext();
    switch (request) {
    case PageRequest::Print:
        if (context.allowPrint && pageShown == PageShown::Yes)
            return {};
        if (!context.allowPrint)
            return {.refused = true, .rejectSound = true, .notice = RefusalKind::Printing};
        return {.refused = true, .rejectSound = true};
    case PageRequest::ContextMenu:
        return {.refused = !context.adminMode};
    case PageRequest::FileChooser:
        break;
    }
    return {.refused = true};
}

NavigateErrorDecision CHtmlViewGuard::OnNavigateError(const NavigationFailure& failure, Restart restart)
{
    NavigateErrorDecision decision;
    decision.logText = NavigateErrorLogText(failure.url);
    m_host.WriteLog(decision.logText, LogCount::Always, LogBox::None);
    // One dead link must never end a kiosk: only the start page that never came up does.
    if (m_bStartPageFirstLoad)
        decision.endProgramMessage = StartPageFailureMessage(failure, restart);
    m_bStartPageFirstLoad = false;
    return decision;
}

InputVerdict CHtmlViewGuard::OnMouseInput(const MouseInput& input)
{
    switch (input.kind) {
    case MouseKind::LeftPress:
        m_nNavCount = 0;
        m_bStartPageFirstLoad = false;
        return InputVerdict::Dispatch;
    case MouseKind::RightPress:
    case MouseKind::RightDoubleClick:
        return m_host.GetGuardContext().adminMode ? InputVerdict::Dispatch : InputVerdict::Swallow;
    case MouseKind::Other:
        break;
    }
    return InputVerdict::Dispatch;
}

}  // namespace wayfend
