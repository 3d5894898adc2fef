// The text tests the guard builds its rules on: what makes a URL a script link or a frame the
// page writes itself, and when two URLs name the same page.
#include "core/guard/GuardText.h"

#include <gtest/gtest.h>

namespace wayfend::guard {
namespace {

struct TextCase {
    const char* url;
    bool expected;
};

TEST(GuardTextTest, ScriptLinksAreTheUrlsTheEngineRunsAsScripts)
{
    const TextCase cases[] = {
        {"javascript:void(0)", true},
        {"JaVaScRiPt:x()", true},
        {" \t\x01javascript:x()", true},
        {"java\tscr\r\nipt:x()", true},
        {"javascript:", true},
        // The text anywhere else does not make a script link.
        {"http://other.org/?javascript:", false},
        {"https://other.org/#javascript:x()", false},
        {"http://other.org/javascript:/x", false},
        {"xjavascript:x()", false},
        {"javascript x()", false},
        {"javascript", false},
        // A blank inside the scheme, or a byte the parser keeps, ends it.
        {"java script:x()", false},
        {"\x7fjavascript:x()", false},
        {"", false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsScriptLink(c.url), c.expected);
    }
}

TEST(GuardTextTest, PageWrittenDocuments)
{
    const TextCase cases[] = {
        {"about:srcdoc", true},
        {"about:srcdoc#x", true},
        {"ABOUT:srcdoc", true},
        {"about:blank#x", true},
        {"about:blank?x", true},
        // The plain blank page has a rule of its own.
        {"about:blank", false},
        {"about:blankx", false},
        {"about:srcdocx", false},
        {"about:config", false},
        {"http://other.org/about:srcdoc", false},
        {"x-about:srcdoc", false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsPageWrittenDocument(c.url), c.expected);
    }
}

TEST(GuardTextTest, SameUrlIgnoresTheCaseOfSchemeAndHostOnly)
{
    struct SameCase {
        const char* a;
        const char* b;
        bool expected;
    };
    const SameCase cases[] = {
        {"HTTP://Example.COM:8080/Start.htm", "http://example.com:8080/Start.htm", true},
        {"http://example.com/Start.htm", "http://example.com/start.htm", false},
        {"FILE:///home/Pupil/html/welcome.htm", "file:///home/Pupil/html/welcome.htm", true},
        {"file:///home/Pupil/html/welcome.htm", "file:///home/pupil/html/welcome.htm", false},
        {"http://example.com?Q", "http://EXAMPLE.com?Q", true},
        {"http://example.com?Q", "http://example.com?q", false},
        {"http://example.com/", "http://example.com.evil/", false},
        {"", "", false},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(IsSameUrl(c.a, c.b), c.expected);
        EXPECT_EQ(IsSameUrl(c.b, c.a), c.expected);
    }
}

TEST(GuardTextTest, ScriptTargetKeepsTheLinksLetterCase)
{
    ScriptTarget target = FindScriptTarget("javascript:go('HTTP://Example.com/Kiosk/A.htm','w')", ApostropheCut::AtFirst);
    EXPECT_EQ(target.kind, ScriptTargetKind::Found);
    EXPECT_EQ(target.url, "HTTP://Example.com/Kiosk/A.htm");
}

}  // namespace
}  // namespace wayfend::guard
