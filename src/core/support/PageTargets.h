// Where the program's own pages lie and how a page name of the settings becomes an address.
#pragma once

#include <string>
#include <string_view>

namespace wayfend {

// The blank page: the engine's empty document, which every view may show whatever the list holds.
inline constexpr std::string_view kAboutBlank = "about:blank";

struct PageTarget {
    std::string target;   // an address, or the path of a local file
    bool isWebAddress = false;
};

// A page name is a web address when its scheme is http or https, or when it has no scheme and
// begins with "www." (the address then gets "http://"). Only the beginning counts: a local path
// that merely holds "www." or "http:" somewhere is a file. Otherwise a bare file name lies in
// the "html" folder of the resource folder given and a path (or an address of another scheme,
// which names no file and so shows nothing) is used as it is.
PageTarget ResolvePageTarget(std::string_view name, std::string_view resourceFolder);

// The address to load for a target: a web address as it is, a local file as a file URL.
std::string ToLoadableUrl(const PageTarget& page);

}  // namespace wayfend
