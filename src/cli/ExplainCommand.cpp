// wayfendctl explain: runs the navigation guard of the browser view (or, with --html-view, the
// reduced guard of the view that shows the welcome page) on one URL, with the real admission of
// a program folder's sites list (or of one sites list file), and prints what it decided and
// everything it asked of the view, one fact a line: every question put to admission with the
// URL exactly as asked, too. No sound is played, no control navigates and no page is left: the
// decision is printed instead. A refusal by a word rule ("java", "google") names the preference
// that turns the word rules off.
#include "cli/CliCommon.h"

#include "core/admin/Preferences.h"
#include "core/guard/HtmlViewGuard.h"
#include "core/guard/NavigationGuard.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsAccess.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <vector>

namespace wayfend::cli {

namespace {

constexpr const char* kExplainUsage =
    "usage: explain [--program-folder DIR | --sites FILE] [--admin] [--location URL] [--count N] "
    "[--allow-mailto] [--no-print] [--allow-java-google] [--html-view [--home URL]] URL";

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
    int IsUrlAllowed(const GuardContext& context, std::string_view url) override
    {
        int allowed = IsUrlAllowedIn(context.sites, context.adminMode, context.fileUrls, url);
        m_admissions.push_back({std::string(url), allowed == 1});
        return allowed;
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
    if (missing || (programFolder && sitesFile) || (home && !htmlView) || args.size() != 1 || args[0].starts_with("--"))
        return Fail(kExplainUsage);
    std::optional<std::int32_t> count = ParseCount(countText.value_or("0"));
    if (!count)
        return Fail("the count must be a whole number from 0\n" + std::string(kExplainUsage));

    CSettingsStore store;
    CSitesList list;
    if (!LoadAdmissionFiles(programFolder, sitesFile, store, list)) {
        SetSettingsStore(nullptr);
        return kExitUsage;
    }
    // The program folder's settings, with the preferences the options turn on or off.
    const std::string homePage = home.value_or("");
    GuardContext context;
    context.adminMode = admin;
    context.allowMailTo = allowMailTo || AppSettings.allowMailTo != 0;
    context.allowPrint = !noPrint && AppSettings.allowPrint != 0;
    context.fileUrls = FileUrlsSetting();
    context.wordRules = allowJavaGoogle || AppSettings.allowJavaGoogleUrls != 0 ? WordRules::Off : WordRules::On;
    context.showPopupLog = debugLevel > 0;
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
    PrintDecision(decision, host);
    SetSettingsStore(nullptr);
    return decision.cancelled ? kExitNegative : kExitSuccess;
}

}  // namespace wayfend::cli
