// What both page guards share: the working values of one navigation's judging, the steps that
// open it, and the raising of a navigation counter.
#pragma once

#include "core/guard/GuardDecision.h"
#include "core/guard/GuardHost.h"
#include "core/guard/GuardText.h"

#include <cstdint>
#include <limits>
#include <optional>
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

// The steps that open the judging of a navigation in either view, before its own rules: the
// blank page passes untested, then the view's home page (empty: the view has none), then a
// frame that the page on screen writes itself, which loads with that page when
// `pageOnScreenAdmitted()` says the view admits it. None of them counts as a navigation. The
// rule that let the URL pass, or nothing when the view's rules are to judge it.
template <typename PageOnScreenAdmitted>
std::optional<GuardRule> OpeningRule(std::string_view url, std::string_view homePage,
    PageOnScreenAdmitted pageOnScreenAdmitted)
{
    if (EqualsIgnoreCase(url, kAboutBlank))
        return GuardRule::AboutBlank;
    // The home page in the letter case it was set in: the folder of a local page keeps its case.
    if (guard::IsSameUrl(url, homePage))
        return GuardRule::HomePage;
    if (guard::IsPageWrittenDocument(url) && pageOnScreenAdmitted())
        return GuardRule::OwnFrame;
    return std::nullopt;
}

}  // namespace wayfend
