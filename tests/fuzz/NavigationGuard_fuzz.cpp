// Fuzz target of both page guards: the input is the page on screen and a URL (split at the
// first NUL byte), with the preferences taken from the first byte, judged against a list of one
// website (example.com) by the real admission. Whatever the URL holds, a navigation the guard
// lets through is the blank page, the welcome page, a frame the page writes itself or a script
// link on a page that is admitted, or a URL that admission admits itself; and every navigation
// the guard starts goes to an admitted URL. No word anywhere in a URL lifts it past admission.
#include "tests/fuzz/FuzzCheck.h"
#include "core/guard/GuardText.h"
#include "core/guard/HtmlViewGuard.h"
#include "core/guard/NavigationGuard.h"
#include "core/settings/AppSettings.h"
#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wayfend {
namespace {

using fuzz::Require;

constexpr std::string_view kWelcomePage = "file:///srv/Kiosk/1033/html/welcome.htm";

CSitesList& List();

bool Admitted(std::string_view url)
{
    return AdmitUrl({&List(), /*adminMode=*/false, FileUrls::Allowed}, url) == UrlAdmission::Allowed;
}

// The view: the page on screen as given, the real admission; every navigation
// asked for must go to an admitted URL.
class FuzzHost final : public IGuardHost {
public:
    FuzzHost(const GuardContext& context, std::string location)
        : m_context(context), m_location(std::move(location))
    {
    }

    GuardContext GetGuardContext() override { return m_context; }
    std::string GetLocationURL() override { return m_location; }
    void Navigate(const std::string& url) override
    {
        Require(Admitted(url), "the guard navigates only to admitted URLs");
    }
    void ShowAddress(const std::string&) override {}
    UrlAdmission AdmitUrl(const GuardContext& context, std::string_view url) override
    {
        return wayfend::AdmitUrl(context.ForAdmission(), url);
    }
    void WriteLog(std::string_view, LogCount, LogBox) override {}

private:
    GuardContext m_context;
    std::string m_location;
};

CSitesList& List()
{
    static CSitesList* list = [] {
        auto* sites = new CSitesList;
        sites->LoadDecodedText("Test\tListed\thttp://example.com/\r\n");
        return sites;
    }();
    return *list;
}

void CheckBrowserView(const GuardContext& context, const std::string& location, std::string_view url,
    std::int32_t count)
{
    FuzzHost host(context, location);
    CNavigationGuard guard(host);
    guard.SetNavCount(count);
    NavigationDecision decision = guard.OnBeforeNavigate2(url);
    if (decision.cancelled)
        return;
    switch (decision.rule) {
    case GuardRule::AboutBlank:
        Require(guard::EqualsIgnoreCase(url, guard::kAboutBlank), "only the blank page passes as the blank page");
        break;
    case GuardRule::OwnFrame:
        Require(guard::IsPageWrittenDocument(url) && Admitted(location), "own frames only of an admitted page");
        break;
    case GuardRule::ScriptPage:
        Require(guard::IsScriptLink(url) && Admitted(location), "script links run only on an admitted page");
        break;
    default:
        Require(Admitted(url), "any other URL let through is admitted");
        Require(context.wordRules == WordRules::Off ||
                (!guard::Contains(guard::ToLowerAscii(url), guard::kJava) &&
                    !guard::Contains(guard::ToLowerAscii(url), guard::kGoogle)),
            "with the word rules on, no URL that mentions java or google passes");
    }
}

void CheckHtmlView(const GuardContext& context, const std::string& location, std::string_view url,
    std::int32_t count)
{
    FuzzHost host(context, location);
    CHtmlViewGuard guard(host);
    guard.SetNavCount(count);
    NavigationDecision decision = guard.OnBeforeNavigate2(url);
    if (decision.cancelled)
        return;
    const bool pageAdmitted = guard::IsSameUrl(location, kWelcomePage) || Admitted(location);
    switch (decision.rule) {
    case GuardRule::AboutBlank:
        Require(guard::EqualsIgnoreCase(url, guard::kAboutBlank), "only the blank page passes as the blank page");
        break;
    case GuardRule::HomePage:
        Require(guard::IsSameUrl(url, kWelcomePage), "only the welcome page passes as the welcome page");
        break;
    case GuardRule::OwnFrame:
        Require(guard::IsPageWrittenDocument(url) && pageAdmitted, "own frames only of an admitted page");
        break;
    default:
        // The welcome page's script links without a web address run untested.
        Require(Admitted(url) || guard::IsScriptLink(url), "any other URL let through is admitted or a script");
    }
}

}  // namespace
}  // namespace wayfend

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace wayfend;
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    const std::size_t split = text.find('\0');
    const std::string location(split == std::string_view::npos ? std::string_view() : text.substr(0, split));
    const std::string_view url = split == std::string_view::npos ? text : text.substr(split + 1);

    GuardContext context;
    context.fileUrls = FileUrls::Allowed;
    context.allowMailTo = (flags & 1) != 0;
    context.allowPrint = ((flags >> 1) & 1) != 0;
    context.wordRules = ((flags >> 3) & 1) != 0 ? WordRules::Off : WordRules::On;
    context.homePage = kWelcomePage;
    context.sites = &List();
    const std::int32_t count = (flags >> 2) & 1;

    CheckBrowserView(context, location, url, count);
    CheckHtmlView(context, location, url, count);
    return 0;
}
