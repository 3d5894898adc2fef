// The notices' words: each kind of refusal has its own, and a website off the list is named by
// the host key admission judged it by.
#include "core/guard/RefusalNotice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace wayfend {
namespace {

TEST(RefusalNoticeText, NamesTheWebsiteOffTheListByItsHostKey)
{
    struct Case {
        const char* url;
        FileUrls fileUrls;
        const char* text;
    };
    const Case cases[] = {
        {"https://www.java.com/download/", FileUrls::Refused, "This website is not on the list: java.com"},
        {"http://127.0.0.2:8080/x", FileUrls::Refused, "This website is not on the list: 127.0.0.2:8080"},
        {"mailto:pupil@example.com", FileUrls::Refused, "This address is not on the list of websites."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefusalNoticeText({RefusalKind::NotListed, c.url}, c.fileUrls), c.text) << c.url;
}

TEST(RefusalNoticeText, EachKindHasItsOwnWords)
{
    std::set<std::string> texts;
    const RefusalKind kinds[] = {RefusalKind::NotListed, RefusalKind::LocalFiles, RefusalKind::Popup,
        RefusalKind::SearchEngine, RefusalKind::Download, RefusalKind::Printing, RefusalKind::MailTo,
        RefusalKind::MailPage, RefusalKind::Bookmark, RefusalKind::FileChooser};
    for (RefusalKind kind : kinds)
        texts.insert(RefusalNoticeText({kind, "http://example.com/"}, FileUrls::Allowed));
    EXPECT_EQ(texts.size(), std::size(kinds));
}

}  // namespace
}  // namespace wayfend
