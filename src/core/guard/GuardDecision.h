// The records of the guards' decisions: whether the guard cancelled an event, which rule
// decided, what it asked of its host while deciding, and what the view is to do once the guard
// has returned (the reject sound, the refusals it announces, leaving the page on screen). The
// guard only decides; the view carries the record out, and wayfendctl explain and the tests read
// it.
#pragma once

#include "core/guard/GuardHost.h"
#include "core/guard/InputRules.h"
#include "core/guard/RefusalNotice.h"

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


// What a decision asks of the view besides letting its event through or not.
struct GuardEffects {
    // Direct requests of the reject sound by the rules.
    int rejectSounds = 0;
    // Admission questions whose refusal the reject sound announces (the user's first navigation
    // since the last click, or the click itself), and how many of them were refused.
    int admissionsWithSound = 0;
    int soundedRefusals = 0;
    // The URL of the last refusal the user meets, as asked (empty for no page on screen): the
    // view tells the user which site was refused.
    std::optional<std::string> refusedUrl;
    // The last refusal the user meets, which the view shows at the top of the page: every one
    // the reject sound announces or is requested for, a popup refused on the user's own
    // navigation, and every file download.
    std::optional<RefusalNotice> notice;
    // Leave the page on screen, which is off the list, for the nearest admitted page.
    bool goBack = false;

    // Every reject sound requested: directly and by announced refusals. The view plays the
    // sound once when there is any.
    int SoundRequests() const { return rejectSounds + soundedRefusals; }
};

struct NavigationDecision : GuardEffects {
    bool cancelled = false;
    GuardRule rule = GuardRule::Allowed;
    // The URL the guard navigated the same control to (a script link's web address).
    std::optional<std::string> navigated;
    // The URL the guard showed in the address box.
    std::optional<std::string> address;
    // The log entry written, as written.
    std::optional<std::string> logText;
    // Refused by a word rule ("java" as a popup, "google" as a search engine), which the
    // administrator's preference AllowJavaGoogleUrls turns off.
    bool byWordRule = false;
};

// The decision on a mouse press: whether it reaches the page.
struct InputDecision : GuardEffects {
    InputVerdict verdict = InputVerdict::Dispatch;
};

// What a view carries out for a file download, which the engine refuses at its chokepoints
// whatever the view answers: silently, as ever, but with the download's notice.
GuardEffects RefusedDownload();

// The notice of a refusal by the rule, when the rule's refusals are told: the ones whose
// refusals request the reject sound, and the popup rule; none for the others.
std::optional<RefusalKind> NoticeOfRule(GuardRule rule);

// The notice of an address admission refused: a file the page made itself (a blob: or data:
// address, as a PDF viewer's save button opens) is a download, a local file while local files
// are switched off is told so, anything else is a website off the list.
RefusalNotice RefusedAddressNotice(const GuardContext& context, std::string_view url);

// Whether a refusal by the admission test is one the user meets, announced by the reject sound
// and told on the page, or passes without a word.
enum class RefusalSound { Silent, Announced };

// One admission question of a decision: the host's answer, with a refusal noted as one the user
// meets when soundFlag is Announced, and announced by the reject sound unless the URL is empty
// (no page on screen). A refused file the page made itself is noted as a download, not as a
// website off the list.
bool AskAdmission(IGuardHost& host, const GuardContext& context, std::string_view url, RefusalSound soundFlag,
    GuardEffects& effects);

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
    void ShowAddress(const std::string& url) override;
    UrlAdmission AdmitUrl(const GuardContext& context, std::string_view url) override;
    void WriteLog(std::string_view text, LogCount count, LogBox box) override;

private:
    IGuardHost& m_host;
    NavigationDecision& m_decision;
};

}  // namespace wayfend
