// What both page guards share: the working values of one navigation's judging, the steps that
// open it, and the raising of a navigation counter.
#pragma once

#include "core/guard/GuardDecision.h"
#include "core/guard/GuardHost.h"
#include "core/guard/GuardText.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace wayfend {

// The counter only tells whether any navigation happened since the user's last click; it stops
// at its largest value rather than wrap round to a first navigation.
inline void RaiseNavCount(std::int32_t& count)
{
    if (count < std::numeric_limits<std::int32_t>::max())
        ++count;
}

// Whether a refusal adds to the call's refusal count, which requests the reject sound at the
// end of the call (the browser view's guard; the HTML view's counts none).
enum class Counted { No, Yes };

// The working values of one OnBeforeNavigate2 call of either guard. A nested call has its own,
// so whatever it decides leaves the outer call's URL, counts and verdict alone.
struct NavigationCall {
    NavigationCall(IGuardHost& callHost, const GuardContext& callContext, NavigationDecision& callDecision,
        std::string_view callUrl)
        : host(callHost), context(callContext), decision(callDecision), url(callUrl), lower(callUrl)
    {
    }

    IGuardHost& host;  // the view's host, wrapped in the call's decision recorder
    const GuardContext& context;
    NavigationDecision& decision;  // the call's own record
    std::string_view url;          // as it came: for admission, navigation, the address box and the log
    guard::LowerText lower;        // lower-cased: for the words
    int refusalCount = 0;
    bool cancel = false;
    GuardRule rule = GuardRule::Allowed;

    void Refuse(GuardRule decidingRule, Counted counted = Counted::No)
    {
        cancel = true;
        rule = decidingRule;
        if (counted == Counted::Yes)
            ++refusalCount;
    }
    // The verdict into the call's record, once the judging is over.
    void Conclude()
    {
        decision.cancelled = cancel;
        decision.rule = rule;
    }
};

// Notes the refusal the user is told of, when the call was refused by a rule whose refusals are
// told. A popup is told only on the user's own navigation (`navSoundFlag` Announced: the first
// since the click, or a website chosen in the tree): a page's frames and scripts try popups
// unasked, and those are refused silently.
inline void NoteRefusal(NavigationCall& call, RefusalSound navSoundFlag)
{
    if (!call.cancel)
        return;
    std::optional<RefusalKind> kind = NoticeOfRule(call.rule);
    if (!kind || (*kind == RefusalKind::Popup && navSoundFlag == RefusalSound::Silent))
        return;
    call.decision.notice = RefusalNotice{*kind, std::string(call.url)};
}

// Whether the view's home page passes untested (the HTML view's) or is judged like any page.
enum class HomePage { Judged, Passes };

// One navigation judged in either view. The opening steps come first: the blank page passes
// untested, then the home page where it passes, then a frame that the page on screen writes
// itself, which loads with that page when `pageOnScreenAdmitted(context, host)` says the view
// admits it; none of them counts as a navigation. Any other URL is judged by the view's rules,
// `judge(call)`, on a call of the view's own kind, whose verdict goes into the record.
template <typename Call, typename PageOnScreenAdmitted, typename Judge>
NavigationDecision JudgeNavigation(IGuardHost& viewHost, std::string_view url, HomePage homePage,
    PageOnScreenAdmitted pageOnScreenAdmitted, Judge judge)
{
    NavigationDecision decision;
    if (EqualsIgnoreCase(url, kAboutBlank)) {
        decision.rule = GuardRule::AboutBlank;
        return decision;
    }
    CDecisionRecorder recorder(viewHost, decision);
    const GuardContext context = viewHost.GetGuardContext();
    // The home page in the letter case it was set in: the folder of a local page keeps its case.
    if (homePage == HomePage::Passes && guard::IsSameUrl(url, context.homePage)) {
        decision.rule = GuardRule::HomePage;
        return decision;
    }
    if (guard::IsPageWrittenDocument(url) && pageOnScreenAdmitted(context, recorder)) {
        decision.rule = GuardRule::OwnFrame;
        return decision;
    }
    Call call(recorder, context, decision, url);
    judge(call);
    call.Conclude();
    return decision;
}

}  // namespace wayfend
