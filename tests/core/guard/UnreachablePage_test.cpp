// The page shown for a website that cannot be reached: which name it gives the website, and
// that whatever the name and the engine's reason hold, the page shows them as text and holds
// no link, script or reference to anything outside itself.
#include "core/guard/UnreachablePage.h"
#include "core/sites/SitesList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace wayfend {
namespace {

// The names of the elements the page is made of, closing tags left out.
std::set<std::string> ElementsOf(const std::string& html)
{
    std::set<std::string> names;
    for (std::size_t open = html.find('<'); open != std::string::npos; open = html.find('<', open + 1)) {
        std::size_t end = html.find_first_of(" >", open);
        if (html.compare(open + 1, 1, "/") != 0)
            names.insert(html.substr(open + 1, end - open - 1));
    }
    return names;
}

void Add(CSitesList& list, const char* title, const char* url)
{
    SiteRecord site;
    site.group = "Group";
    site.title = title;
    site.url = url;
    ASSERT_EQ(list.InsertSite(site), 1);
}

TEST(UnreachableSiteName, TheWebsiteWithTheAddressThenOneOfItsSiteThenTheHost)
{
    CSitesList list;
    Add(list, "Library", "http://books.example.org/");
    Add(list, "Library catalogue", "http://books.example.org/catalogue");
    Add(list, "Weather", "http://127.0.0.1:8080/weather");
    struct Case {
        const char* url;
        const char* name;
    } cases[] = {
        // The very address wins over an earlier website of the same site.
        {"http://books.example.org/catalogue", "Library catalogue"},
        // Another page of a listed site, and the engine's spelling of a listed address.
        {"http://www.example.org/opening-hours", "Library"},
        {"http://books.example.org", "Library"},
        // An IP address is a key with its port: another port is another site.
        {"http://127.0.0.1:8080/", "Weather"},
        {"http://127.0.0.1:9090/", "127.0.0.1"},
        // Not on the list (the administrator's browsing), and no host at all.
        {"https://news.example.net/today", "news.example.net"},
        {"not an address", "not an address"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnreachableSiteName(&list, FileUrls::Allowed, c.url), c.name) << c.url;
    EXPECT_EQ(UnreachableSiteName(nullptr, FileUrls::Allowed, "http://books.example.org/"), "books.example.org");
}

TEST(UnreachablePageHtml, ShowsTheNameTheSentenceAndTheReasonInSmallType)
{
    std::string html = UnreachablePageHtml("Library", "Could not connect: Connection refused");
    EXPECT_NE(html.find("<title>Library</title>"), std::string::npos) << html;
    EXPECT_NE(html.find("<h1>Library</h1>"), std::string::npos) << html;
    EXPECT_NE(html.find("<p>This website cannot be reached right now.</p>"), std::string::npos) << html;
    EXPECT_NE(html.find("<small>Could not connect: Connection refused</small>"), std::string::npos) << html;
}

TEST(UnreachablePageHtml, NameAndReasonStayTextAndThePageReachesNothing)
{
    struct Case {
        const char* name;
        const char* reason;
        const char* shownName;
        const char* shownReason;
    } cases[] = {
        {"<a href=\"http://off.example/\">Go</a>", "<script>location='http://off.example/'</script>",
         "&lt;a href=&quot;http://off.example/&quot;&gt;Go&lt;/a&gt;",
         "&lt;script&gt;location=&apos;http://off.example/&apos;&lt;/script&gt;"},
        {"Tom & Jerry", "</small><img src=x onerror=alert(1)>", "Tom &amp; Jerry",
         "&lt;/small&gt;&lt;img src=x onerror=alert(1)&gt;"},
        // A title from the file that is not UTF-8, cut in the middle of a character.
        {"Caf\xc3", "", "Caf\xef\xbf\xbd", ""},
    };
    for (const Case& c : cases) {
        std::string html = UnreachablePageHtml(c.name, c.reason);
        EXPECT_NE(html.find(std::string("<h1>") + c.shownName + "</h1>"), std::string::npos) << html;
        EXPECT_NE(html.find(std::string("<small>") + c.shownReason + "</small>"), std::string::npos) << html;
        // The page's own elements and nothing else: none of them links, loads or runs anything.
        EXPECT_EQ(ElementsOf(html), (std::set<std::string>{"!DOCTYPE", "html", "head", "meta", "style", "title",
                                        "body", "h1", "p", "small"}))
            << html;
    }
    // The page's own policy: nothing is fetched, only its inline style applies.
    EXPECT_NE(UnreachablePageHtml("x", "y").find("default-src 'none'; style-src 'unsafe-inline'"), std::string::npos);
}

TEST(EndedPageHtml, NamesTheWebsiteWhatHappenedAndTheWayOn)
{
    struct Case {
        PageEnd end;
        const char* happened;
    } cases[] = {
        {PageEnd::MemoryLimit, "<p>This page took too much of the computer&apos;s memory and was closed.</p>"},
        {PageEnd::Crash, "<p>This page stopped working and was closed.</p>"},
    };
    for (const Case& c : cases) {
        std::string html = EndedPageHtml("Tom & <b>Jerry</b>", c.end);
        EXPECT_NE(html.find("<title>Tom &amp; &lt;b&gt;Jerry&lt;/b&gt;</title>"), std::string::npos) << html;
        EXPECT_NE(html.find("<h1>Tom &amp; &lt;b&gt;Jerry&lt;/b&gt;</h1>"), std::string::npos) << html;
        EXPECT_NE(html.find(std::string(c.happened) +
                      "<p>Choose Refresh to open it again, or choose another website from the list.</p>"),
            std::string::npos)
            << html;
        EXPECT_EQ(ElementsOf(html),
            (std::set<std::string>{"!DOCTYPE", "html", "head", "meta", "style", "title", "body", "h1", "p"}))
            << html;
    }
}

}  // namespace
}  // namespace wayfend
