#include "support/PageTargets.h"

#include "support/FileUtils.h"

#include <glib.h>

namespace wayfend {

PageTarget ResolvePageTarget(std::string_view name)
{
    PageTarget page;
    page.isWebAddress = name.find("www.") != std::string_view::npos || name.find("http:") != std::string_view::npos;
    if (page.isWebAddress || !GetFolderOfPath(name, /*dropLast=*/false).empty())
        page.target.assign(name);
    else
        page.target = GetResourcePath("html/") + std::string(name);
    return page;
}

std::string ToLoadableUrl(const PageTarget& page)
{
    if (page.isWebAddress || page.target.find("://") != std::string::npos)
        return page.target;
    gchar* uri = g_filename_to_uri(page.target.c_str(), nullptr, nullptr);
    std::string url = uri ? uri : "";
    g_free(uri);
    return url;
}

}  // namespace wayfend
