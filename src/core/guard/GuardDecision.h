// The record of one navigation decision: whether the guard cancelled it, which rule decided, and
// every side effect the guard asked of its host while deciding. The side effects themselves go
// through the host; the record lets wayfendctl explain and the tests see them.
#pragma once

#include "core/guard/GuardHost.h"

#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// The rule that decided a navigation, in the order the guard tries them.
enum class GuardRule {
    AboutBlank,      // the blank page: allowed without any test
    HomePage,        // the HTML view's own home page: allowed without any test
    OwnFrame,        // a frame the page writes itself (about:srcdoc): judged as the page on screen
    NavCancel,       // the engine's own page for a cancelled navigation
    Download,        // "exe" or "zip" in the URL's last suffix
    MailTo,          // an e-mail link while e-mail links are not allowed
    ScriptMail,      // a script that mails or messages the page ("emthis", "imthis")
    ScriptBookmark,  // a bookmarking script
    ScriptPrint,     // a printing script while printing is not allowed
    ScriptTarget,    // a script link replaced by the web address inside it (or by nothing)
    ScriptPage,      // a script link without a web address, allowed because the page on screen is
    Popup,           // any other URL containing "java": a popup attempt
    NotListed,       // refused by the admission test
    SearchEngine,    // "google", refused even when listed
    Allowed,         // passed every rule
};

// A short stable word for the rule ("not-listed", "script-target", ...), for tools and logs.
std::string_view RuleWord(GuardRule rule);

struct NavigationDecision {
    bool cancelled = false;
    GuardRule rule = GuardRule::Allowed;
    // The URL the guard navigated the same control to (a script link's web address).
    std::optional<std::string> navigated;
    // The URL the guard showed in the address box.
    std::optional<std::string> address;
    // Direct requests of the reject sound.
    int rejectSounds = 0;
    // Admission calls made with the sound flag set, and how many of them refused (each of those
    // played the reject sound).
    int admissionsWithSound = 0;
    int soundedRefusals = 0;
    // The log entry written, as written.
    std::optional<std::string> logText;
    bool wentBack = false;

    // Every reject sound requested: directly and by refusing admission calls.
    int SoundRequests() const { return rejectSounds + soundedRefusals; }
};

// A host that passes every call on to the real host and notes it in a decision: each judging of
// a navigation wraps the view's host in one, so a nested navigation, which the real host
// announces to the guard afresh, is noted in its own record and not in the outer one.
class CDecisionRecorder final : public IGuardHost {
public:
    CDecisionRecorder(IGuardHost& host, NavigationDecision& decision)
        : m_host(host), m_decision(decision)
    {
    }

    GuardContext GetGuardContext() override;
    std::string GetLocationURL() override;
    void Navigate(const std::string& url) override;
    void GoBack() override;
    void ShowAddress(const std::string& url) override;
    int IsUrlAllowed(const GuardContext& context, std::string_view url, int soundFlag) override;
    void PlayRejectSound() override;
    void WriteLog(std::string_view text, LogCount count, LogBox box) override;

private:
    IGuardHost& m_host;
    NavigationDecision& m_decision;
};

}  // namespace wayfend
