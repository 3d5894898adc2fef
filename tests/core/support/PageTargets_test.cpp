// How a page name of the settings becomes the start page's address: web addresses by their
// scheme or a leading "www.", everything else a local file.
#include "core/support/PageTargets.h"

#include <gtest/gtest.h>

#include <string>

namespace wayfend {
namespace {

constexpr std::string_view kResources = "/opt/wayfend/1033";

TEST(PageTargets, WebAddressesByTheirBeginningOnly)
{
    struct Case {
        const char* name;
        bool isWebAddress;
        const char* target;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/start", true, "http://127.0.0.1:8080/start"},
        {"https://school.example/welcome", true, "https://school.example/welcome"},
        {"HTTPS://school.example/", true, "HTTPS://school.example/"},
        // A scheme-less host name gets the web's scheme, or the engine would show nothing.
        {"www.school.example", true, "http://www.school.example"},
        {"WWW.school.example/start.htm", true, "http://WWW.school.example/start.htm"},
        // The words elsewhere in a local path make no web address of it.
        {"/srv/www.pages/welcome.htm", false, "/srv/www.pages/welcome.htm"},
        {"/srv/http:/welcome.htm", false, "/srv/http:/welcome.htm"},
        {"mywww.htm", false, "/opt/wayfend/1033/html/mywww.htm"},
        // Other schemes are no web address, and name no file either.
        {"ftp://files.example/welcome.htm", false, "ftp://files.example/welcome.htm"},
        {"javascript:alert(1)", false, "/opt/wayfend/1033/html/javascript:alert(1)"},
        {"welcome.htm", false, "/opt/wayfend/1033/html/welcome.htm"},
    };
    for (const Case& c : cases) {
        PageTarget page = ResolvePageTarget(c.name, kResources);
        EXPECT_EQ(page.isWebAddress, c.isWebAddress) << c.name;
        EXPECT_EQ(page.target, c.target) << c.name;
    }
}

TEST(PageTargets, LocalFilesLoadAsFileUrlsAndWebAddressesAsTheyAre)
{
    EXPECT_EQ(ToLoadableUrl(ResolvePageTarget("welcome.htm", kResources)), "file:///opt/wayfend/1033/html/welcome.htm");
    EXPECT_EQ(ToLoadableUrl(ResolvePageTarget("/srv/my pages/a.htm", kResources)), "file:///srv/my%20pages/a.htm");
    EXPECT_EQ(ToLoadableUrl(ResolvePageTarget("www.school.example", kResources)), "http://www.school.example");
}

}  // namespace
}  // namespace wayfend
