// The page shown for a website that cannot be reached: which name it gives the website, what the
// page shows whatever the name and the engine's reason hold (they are text), and that it holds
// no link, script or reference to anything outside itself.
#include "core/guard/UnreachablePage.h"
#include "core/sites/SitesList.h"
#include "core/support/AsciiCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// What the page shows, read as a browser reads it: the title, the heading, the paragraphs and
// the small type as text with the character references read, and the names of every element
// and attribute the page is made of.
struct ShownPage {
    std::string title;
    std::string heading;
    std::vector<std::string> paragraphs;
    std::string smallType;
    std::set<std::string> elements;
    std::set<std::string> attributes;
};

std::string ReadReferences(std::string_view text)
{
    static const std::pair<std::string_view, std::string_view> kNamed[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}};
    std::string read;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [reference, character] : kNamed) {
            if (text.substr(i).starts_with(reference)) {
                read += character;
                i += reference.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            read += text[i++];
    }
    return read;
}

// Lower case names of the attributes in the text of a tag after its name.
void ReadAttributes(std::string_view tag, std::set<std::string>& names)
{
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '/'))
            ++i;
        const std::size_t nameEnd = tag.find_first_of(" =", i);
        const std::string name =
            ToLowerAscii(tag.substr(i, nameEnd == std::string_view::npos ? std::string_view::npos : nameEnd - i));
        if (!name.empty())
            names.insert(name);
        i = nameEnd == std::string_view::npos ? tag.size() : nameEnd;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            const char quote = i < tag.size() && (tag[i] == '"' || tag[i] == '\'') ? tag[i] : ' ';
            const std::size_t valueEnd = tag.find(quote, quote == ' ' ? i : i + 1);
            i = valueEnd == std::string_view::npos ? tag.size() : valueEnd + 1;
        }
    }
}

ShownPage Read(const std::string& html)
{
    ShownPage page;
    std::string open;  // the element the text stands in
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            const std::size_t next = html.find('<', i);
            const std::string text = ReadReferences(std::string_view(html).substr(i, next - i));
            if (open == "title")
                page.title += text;
            else if (open == "h1")
                page.heading += text;
            else if (open == "p")
                page.paragraphs.push_back(text);
            else if (open == "small")
                page.smallType += text;
            i = next == std::string::npos ? html.size() : next;
            continue;
        }
        const std::size_t close = html.find('>', i);
        std::string_view tag = std::string_view(html).substr(i + 1, close - i - 1);
        i = close == std::string::npos ? html.size() : close + 1;
        if (tag.starts_with("/")) {
            open.clear();
            continue;
        }
        const std::size_t nameEnd = std::min(tag.find(' '), tag.size());
        open = ToLowerAscii(tag.substr(0, nameEnd));
        page.elements.insert(open);
        ReadAttributes(tag.substr(nameEnd), page.attributes);
    }
    return page;
}

TEST(UnreachablePageHtml, ShowsTheNameTheSentenceAndTheReasonAsText)
{
    struct Case {
        const char* name;
        const char* reason;
        const char* shownName;
        const char* shownReason;
    } cases[] = {
        {"Library", "Could not connect: Connection refused", "Library", "Could not connect: Connection refused"},
        // Markup in the name or the reason is text to show, nothing to obey.
        {"<a href=\"http://off.example/\">Go</a>", "<script>location='http://off.example/'</script>",
         "<a href=\"http://off.example/\">Go</a>", "<script>location='http://off.example/'</script>"},
        {"Tom & Jerry", "</small><img src=x onerror=alert(1)>", "Tom & Jerry", "</small><img src=x onerror=alert(1)>"},
        // A title from the file that is not UTF-8, cut in the middle of a character.
        {"Caf\xc3", "", "Caf\xef\xbf\xbd", ""},
    };
    for (const Case& c : cases) {
        const std::string html = UnreachablePageHtml(c.name, c.reason);
        const ShownPage page = Read(html);
        EXPECT_EQ(page.title, c.shownName) << html;
        EXPECT_EQ(page.heading, c.shownName) << html;
        EXPECT_EQ(page.paragraphs, std::vector<std::string>{"This website cannot be reached right now."}) << html;
        EXPECT_EQ(page.smallType, c.shownReason) << html;
    }
}

TEST(UnreachablePageHtml, HoldsNothingThatLinksLoadsOrRuns)
{
    // Elements and attributes that go somewhere, fetch something, submit or run a script.
    const std::set<std::string> forbiddenElements = {"a", "area", "audio", "base", "button", "embed", "form",
        "frame", "iframe", "img", "input", "link", "math", "object", "picture", "script", "source", "svg",
        "template", "video"};
    const std::set<std::string> forbiddenAttributes = {"action", "background", "data", "formaction", "href",
        "ping", "poster", "src", "srcdoc", "srcset", "xlink:href"};
    const std::pair<const char*, const char*> inputs[] = {
        {"Library", "Could not connect"},
        {"<a href=\"http://off.example/\">Go</a>", "<script>location='http://off.example/'</script>"},
        {"\"><iframe src=http://off.example/>", "</small><img src=x onerror=alert(1)><meta http-equiv=refresh>"},
    };
    for (const auto& [name, reason] : inputs) {
        const std::string html = UnreachablePageHtml(name, reason);
        const ShownPage page = Read(html);
        for (const std::string& element : page.elements)
            EXPECT_FALSE(forbiddenElements.contains(element)) << element << " in " << html;
        for (const std::string& attribute : page.attributes) {
            EXPECT_FALSE(forbiddenAttributes.contains(attribute)) << attribute << " in " << html;
            EXPECT_FALSE(attribute.starts_with("on")) << attribute << " in " << html;
        }
        // The head's own meta elements (character set, policy) are the only ones: none reloads
        // or leaves the page.
        EXPECT_EQ(html.find("<meta", html.find("</head>")), std::string::npos) << html;
    }
    // Should markup ever pass the escaping, the page's own policy fetches nothing and lets only
    // its inline style apply.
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
