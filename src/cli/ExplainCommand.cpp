// wayfendctl explain: runs the navigation guard of the browser view (or, with --html-view, the
// reduced guard of the view that shows the welcome page) on one URL, with the real admission of
// a program folder's sites list (or of one sites list file), and says in plain words whether the
// URL is allowed, which rule decided, why, and what the administrator would change to admit it
// (the host key to add to the list, or the preference that turns the rule off). With
// --porcelain it prints instead what it decided and everything it asked of the view, one fact a
// tab-separated line, for scripts: every question put to admission with the URL exactly as
// asked, too. The plain answer names the notice the view would show the user too. No sound is
// played, no control navigates and no page is left.
#include "cli/CliCommon.h"
#include "core/support/Translation.h"

#include "core/admin/Preferences.h"
#include "core/guard/HtmlViewGuard.h"
#include "core/guard/NavigationGuard.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"
#include "core/support/PageTargets.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <vector>

namespace wayfend::cli {

namespace {

constexpr const char* kExplainUsage =
    "usage: explain [--program-folder DIR | --sites FILE] [--admin] [--location URL] [--count N] "
    "[--allow-mailto] [--no-print] [--allow-java-google] [--html-view [--home PAGE]] [--porcelain] URL";

// A view for the guard that shows the location it was given, asks the real admission and records
// every other request; the guard's decision record notes them.
class CRecordingHost final : public IGuardHost {
public:
    CRecordingHost(GuardContext context, std::string location)
        : m_context(context), m_location(std::move(location))
    {
    }

    GuardContext GetGuardContext() override { return m_context; }
    std::string GetLocationURL() override { return m_location; }
    void Navigate(const std::string&) override {}
    void ShowAddress(const std::string&) override {}
    UrlAdmission AdmitUrl(const GuardContext& context, std::string_view url) override
    {
        const UrlAdmission admission = wayfend::AdmitUrl(context.ForAdmission(), url);
        m_admissions.push_back({std::string(url), admission == UrlAdmission::Allowed});
        return admission;
    }
    void WriteLog(std::string_view, LogCount, LogBox) override {}

    struct Admission {
        std::string url;
        bool allowed;
    };
    const std::vector<Admission>& Admissions() const { return m_admissions; }

private:
    GuardContext m_context;
    std::string m_location;
    std::vector<Admission> m_admissions;
};

// One value on one line: line breaks, tabs and backslashes written as C escapes.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '\r': escaped += "\\r"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\\': escaped += "\\\\"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::optional<std::int32_t> ParseCount(const std::string& text)
{
    std::int32_t count = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 0)
        return std::nullopt;
    return count;
}

void PrintDecision(const NavigationDecision& decision, const CRecordingHost& host)
{
    for (const CRecordingHost::Admission& admission : host.Admissions())
        std::cout << "admission\t" << (admission.allowed ? "allowed" : "refused") << '\t' << Escaped(admission.url)
                  << '\n';
    std::cout << "decision\t" << (decision.cancelled ? "cancelled" : "allowed") << '\n';
    std::cout << "rule\t" << RuleWord(decision.rule) << '\n';
    if (decision.address)
        std::cout << "address\t" << Escaped(*decision.address) << '\n';
    if (decision.navigated)
        std::cout << "navigate\t" << Escaped(*decision.navigated) << '\n';
    std::cout << "sound\t" << decision.SoundRequests() << '\n';
    if (decision.logText)
        std::cout << "log\t" << Escaped(*decision.logText) << '\n';
    if (decision.byWordRule)
        std::cout << "preference\tAllowJavaGoogleUrls\t0\t" << kAllowJavaGoogleUrlsCaption << '\n';
    std::cout << "back\t" << (decision.goBack ? "yes" : "no") << '\n';
}


// The address the user meets a refusal of: the last one admission refused, else the URL itself.
std::string RefusedAddress(const CRecordingHost& host, const std::string& url)
{
    const auto& asked = host.Admissions();
    for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        if (!it->allowed)
            return it->url;
    }
    return url;
}

// Why an address is not on the list, and the host key that would admit it.
void ExplainNotListed(const GuardContext& context, const std::string& address)
{
    const NormalizedUrl normalized = NormalizeUrl(address, context.fileUrls);
    if (address.starts_with("file:") && context.fileUrls == FileUrls::Refused) {
        std::cout << _("Why: local files are switched off.") << "\n"
                  << FormatText(_("To admit it: turn on \"%1\" in Preferences (settings key Setup AllowFileUrls = 1), "
                                  "and list a file of its folder."),
                         {_("Allow local files to be displayed")})
                  << "\n";
        return;
    }
    if (normalized.key.empty()) {
        std::cout << FormatText(_("Why: %1 has no host key (only web addresses and local files in a folder that "
                                  "exists have one), so no website of the list can admit it."),
                         {Escaped(address)})
                  << "\n";
        return;
    }
    std::cout << FormatText(_("Why: no website of the sites list has the host key %1."), {normalized.key}) << "\n"
              << FormatText(normalized.isFileUrl
                         ? _("To admit it: add a website whose address has the host key %1 (a file in that folder) to "
                             "the list; wayfendctl key URL tells the key of an address.")
                         : _("To admit it: add a website whose address has the host key %1 (for example http://%1/) "
                             "to the list; wayfendctl key URL tells the key of an address."),
                     {normalized.key})
              << "\n";
}

// The word rule's refusal and the preference that turns the word rules off.
void ExplainWordRule(std::string_view word, std::string_view refusedAs)
{
    std::cout << FormatText(_("Why: the address contains \"%1\", which is refused as %2, listed or not."),
                     {word, refusedAs})
              << "\n"
              << FormatText(_("To admit it: tick \"%1\" in Preferences (settings key Setup AllowJavaGoogleUrls = 1); the "
                              "address is then judged by the list like any other."),
                     {_(kAllowJavaGoogleUrlsCaption)})
              << "\n";
}

void ExplainRule(const NavigationDecision& decision, const CRecordingHost& host, const GuardContext& context,
    const std::string& url)
{
    switch (decision.rule) {
    case GuardRule::Allowed:
        std::cout << (context.adminMode ? _("Why: administrator mode admits every address.")
                                        : _("Why: it passed every rule, and the list admits it."))
                  << "\n";
        break;
    case GuardRule::AboutBlank: std::cout << _("Why: the blank page is always allowed.") << "\n"; break;
    case GuardRule::HomePage: std::cout << _("Why: it is the view's own start page.") << "\n"; break;
    case GuardRule::OwnFrame:
        std::cout << (decision.cancelled
                ? _("Why: it is a frame that the page writes itself, judged as the page on screen (which the list does "
                    "not admit).")
                : _("Why: it is a frame that the page writes itself, judged as the page on screen (which the list "
                    "admits)."))
                  << "\n";
        break;
    case GuardRule::NavCancel: std::cout << _("Why: the engine's page for a cancelled navigation is never shown.") << "\n"; break;
    case GuardRule::Download:
        std::cout << _("Why: the address ends in a program or archive suffix (\"exe\" or \"zip\"): downloads are "
                       "never allowed.")
                  << "\n";
        break;
    case GuardRule::MailTo:
        std::cout << _("Why: e-mail links are switched off.") << "\n"
                  << FormatText(_("To admit it: turn on \"%1\" in Preferences (settings key Setup AllowMailTo = 1)."),
                         {_("Allow email links (\"mailto:\")")})
                  << "\n";
        break;
    case GuardRule::ScriptMail:
        std::cout << _("Why: it is a script that mails or messages the page, which is always refused.") << "\n";
        break;
    case GuardRule::ScriptBookmark: std::cout << _("Why: it is a bookmarking script, which is always refused.") << "\n"; break;
    case GuardRule::ScriptPrint:
        std::cout << _("Why: it is a printing script, and printing is switched off.") << "\n"
                  << FormatText(_("To admit it: turn on \"%1\" in Preferences (settings key Setup AllowPrint = 1)."),
                         {_("Allow printing")})
                  << "\n";
        break;
    case GuardRule::ScriptTarget:
        std::cout << _("It is a script link with a web address inside it, which is judged in its place.") << "\n";
        if (decision.cancelled)
            ExplainNotListed(context, RefusedAddress(host, url));
        break;
    case GuardRule::ScriptPage:
        std::cout << _("Why: it is a script link without a web address, run because the page on screen is admitted.")
                  << "\n";
        break;
    case GuardRule::Popup:
        if (decision.byWordRule)
            ExplainWordRule("java", _("a popup"));
        else
            std::cout << _("Why: it is a script link that the page on screen may not run (the list does not admit "
                           "the page, or the link's web address has no closing apostrophe): a popup attempt.")
                      << "\n";
        break;
    case GuardRule::SearchEngine: ExplainWordRule("google", _("a search engine")); break;
    case GuardRule::NotListed: ExplainNotListed(context, RefusedAddress(host, url)); break;
    }
}

// The decision in plain words, for an administrator at a terminal.
void PrintExplanation(const NavigationDecision& decision, const CRecordingHost& host, const GuardContext& context,
    const std::string& url)
{
    std::cout << FormatText(decision.cancelled ? _("Refused: %1") : _("Allowed: %1"), {Escaped(url)}) << '\n';
    ExplainRule(decision, host, context, url);
    if (decision.navigated)
        std::cout << FormatText(_("The view goes to %1 instead."), {Escaped(*decision.navigated)}) << "\n";
    if (decision.goBack)
        std::cout << _("The page on screen is left for the nearest listed page of its history.") << "\n";
    if (decision.SoundRequests() > 0)
        std::cout << _("The reject sound plays (when the preferences say so).") << "\n";
    if (decision.logText)
        std::cout << FormatText(_("The log (in debug mode) notes: %1"), {Escaped(*decision.logText)}) << '\n';
    if (decision.notice)
        std::cout << FormatText(_("The view tells the user: %1"),
                         {Escaped(RefusalNoticeText(*decision.notice, context.fileUrls))})
                  << '\n';
}

}  // namespace

int RunExplain(Args args)
{
    bool missing = false;
    std::optional<std::string> programFolder = TakeOption(args, "--program-folder", missing);
    std::optional<std::string> sitesFile = TakeOption(args, "--sites", missing);
    std::optional<std::string> location = TakeOption(args, "--location", missing);
    std::optional<std::string> countText = TakeOption(args, "--count", missing);
    const bool admin = TakeFlag(args, "--admin");
    const bool allowMailTo = TakeFlag(args, "--allow-mailto");
    const bool noPrint = TakeFlag(args, "--no-print");
    const bool allowJavaGoogle = TakeFlag(args, "--allow-java-google");
    const bool htmlView = TakeFlag(args, "--html-view");
    std::optional<std::string> home = TakeOption(args, "--home", missing);
    const bool porcelain = TakeFlag(args, "--porcelain");
    if (missing || (programFolder && sitesFile) || (home && !htmlView) || args.size() != 1 || args[0].starts_with("--"))
        return Fail(kExplainUsage);
    std::optional<std::int32_t> count = ParseCount(countText.value_or("0"));
    if (!count)
        return Fail(_("the count must be a whole number from 0") + std::string("\n") + kExplainUsage);

    AdmissionFiles files;
    if (!LoadAdmissionFiles(programFolder, sitesFile, files))
        return kExitUsage;
    const CAppSettings& settings = files.settings;
    CSitesList& list = files.list;
    // The view's home page as the program sets it from the start page's name (by default the
    // program folder's "Welcome"), with its own host key admitted beside the list's.
    std::string homePage;
    if (htmlView) {
        PageTarget page = ResolvePageTarget(home.value_or(settings.welcomeUrl), files.folders.resources);
        homePage = page.isWebAddress ? page.target : ToLoadableUrl(page);
        list.AdmitExtraUrl(homePage);
    }
    // The program folder's settings, with the preferences the options turn on or off.
    GuardContext context;
    context.adminMode = admin;
    context.allowMailTo = allowMailTo || settings.allowMailTo;
    context.allowPrint = !noPrint && PrintingAllowed(settings);
    context.fileUrls = FileUrlsSetting(settings);
    context.wordRules = allowJavaGoogle || settings.allowJavaGoogleUrls ? WordRules::Off : WordRules::On;
    // wayfendctl is never in the program's debug mode: no log is shown in a box.
    context.showPopupLog = false;
    context.homePage = homePage;
    context.sites = &list;

    CRecordingHost host(context, location.value_or(""));
    NavigationDecision decision;
    if (htmlView) {
        CHtmlViewGuard guard(host);
        guard.SetNavCount(*count);
        decision = guard.OnBeforeNavigate2(args[0]);
    } else {
        CNavigationGuard guard(host);
        guard.SetNavCount(*count);
        decision = guard.OnBeforeNavigate2(args[0]);
    }
    if (porcelain)
        PrintDecision(decision, host);
    else
        PrintExplanation(decision, host, context, args[0]);
    return decision.cancelled ? kExitNegative : kExitSuccess;
}

}  // namespace wayfend::cli
