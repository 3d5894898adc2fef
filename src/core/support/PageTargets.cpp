#include "core/support/PageTargets.h"

#include "core/support/AsciiCase.h"
#include "core/support/FileUtils.h"

#include <glib.h>

namespace wayfend {

namespace {

constexpr std::string_view kSchemeLessWebPrefix = "www.";
constexpr const char* kSchemeForWwwNames = "http://";

// The scheme of an address in lower case ("http" for "HTTP://x"), empty when the name has none.
std::string SchemeOf(std::string_view name)
{
    std::string text(name);
    const char* scheme = g_uri_peek_scheme(text.c_str());
    return scheme ? scheme : "";
}

}  // namespace

PageTarget ResolvePageTarget(std::string_view name, std::string_view resourceFolder)
{
    PageTarget page;
    std::string scheme = SchemeOf(name);
    if (scheme == "http" || scheme == "https") {
        page.isWebAddress = true;
        page.target.assign(name);
    } else if (scheme.empty() && StartsWithIgnoreCase(name, kSchemeLessWebPrefix)) {
        // A host name typed without its scheme, as a user writes a website's name.
        page.isWebAddress = true;
        page.target = kSchemeForWwwNames + std::string(name);
    } else if (!GetFolderOfPath(name, /*dropLast=*/false).empty()) {
        page.target.assign(name);
    } else {
        page.target = std::string(resourceFolder) + kPathSeparator + "html/" + std::string(name);
    }
    return page;
}

std::string ToLoadableUrl(const PageTarget& page)
{
    if (page.isWebAddress || page.target.find("://") != std::string::npos)
        return page.target;
    g_autofree gchar* uri = g_filename_to_uri(page.target.c_str(), nullptr, nullptr);
    return uri ? uri : "";
}

}  // namespace wayfend
