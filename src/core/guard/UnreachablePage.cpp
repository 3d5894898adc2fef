#include "core/guard/UnreachablePage.h"

#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"
#include "core/support/Translation.h"

#include <glib.h>

#include <initializer_list>
#include <optional>

namespace wayfend {

namespace {

// Nothing the page refers to is fetched and no script of it runs, should the text ever carry
// markup past the escaping: only the page's own style applies.
constexpr const char* kPageHead =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
    "<style>"
    "body{margin:48px;font-family:sans-serif;color:#222;background:#fff}"
    "h1{font-size:24px;font-weight:bold;margin:0 0 16px}"
    "p{font-size:16px;margin:0 0 12px}"
    "small{display:block;font-size:11px;color:#666;margin-top:24px}"
    "</style><title>";

// Valid UTF-8 with every character that means something to HTML written as a reference.
std::string EscapedText(std::string_view text)
{
    g_autofree gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    g_autofree gchar* escaped = g_markup_escape_text(valid, -1);
    return escaped;
}

std::string HostOf(std::string_view url)
{
    g_autoptr(GUri) uri = g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri)
        return {};
    const gchar* host = g_uri_get_host(uri);
    return host ? host : "";
}

}  // namespace

std::string UnreachableSiteName(const CSitesList* list, FileUrls fileUrls, std::string_view url)
{
    if (list) {
        for (const auto& [id, site] : list->Sites()) {
            if (site.url == url)
                return site.title;
        }
        std::string key = NormalizeUrl(url, fileUrls).key;
        if (!key.empty()) {
            for (const auto& [id, site] : list->Sites()) {
                if (NormalizeUrl(site.url, fileUrls).key == key)
                    return site.title;
            }
        }
    }
    std::string host = HostOf(url);
    return host.empty() ? std::string(url) : host;
}

// The website's name as the page's title and heading, then the paragraphs (text of the
// program's own), then the small type (text from outside) where the page has it.
std::string SitePageHtml(std::string_view siteName, std::initializer_list<std::string_view> paragraphs,
    std::optional<std::string_view> smallText)
{
    std::string name = EscapedText(siteName);
    std::string html = kPageHead;
    html += name;
    html += "</title></head><body><h1>";
    html += name;
    html += "</h1>";
    for (std::string_view paragraph : paragraphs) {
        html += "<p>";
        html += EscapedText(paragraph);
        html += "</p>";
    }
    if (smallText) {
        html += "<small>";
        html += EscapedText(*smallText);
        html += "</small>";
    }
    html += "</body></html>";
    return html;
}

std::string UnreachablePageHtml(std::string_view siteName, std::string_view reason)
{
    return SitePageHtml(siteName, {_(kUnreachableSentence.data())}, reason);
}

std::string EndedPageHtml(std::string_view siteName, PageEnd end)
{
    const std::string_view happened = end == PageEnd::MemoryLimit ? kEndedByMemorySentence : kEndedByCrashSentence;
    return SitePageHtml(siteName, {_(happened.data()), _(kEndedWayOnSentence.data())}, std::nullopt);
}

}  // namespace wayfend
