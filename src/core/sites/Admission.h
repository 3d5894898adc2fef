// URL admission: may the browser show this URL? Every URL is reduced to a host key (the
// registrable domain of a web address, the folder of a local file); a URL is allowed when its
// key is in the host index of the sites list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wayfend {

class CSitesList;

// Width of a key in the host index, terminator included: keys hold at most 255 characters.
inline constexpr std::size_t kHostKeySize = 256;

struct NormalizedUrl {
    std::string key;          // empty when the URL has no usable host or folder
    bool isFileUrl = false;   // the key is a local folder
};

// The host key of a URL. An http or https address gives the registrable domain of the host the
// browser contacts (an IP address or a name without a registrable domain whole), followed by
// ":port" for a port other than the scheme's own; a file URL gives the folder of the file in
// lower case when that folder exists and file URLs are allowed; everything else gives no key.
NormalizedUrl NormalizeUrl(std::string_view url);

// 1 when the URL may be shown, else 0; a refusal plays the reject sound when soundFlag is
// not 0. Asks the global sites list's host index.
int IsUrlAllowed(std::string_view url, int soundFlag);
// The same test on the list given (none admits only the blank page); administrator mode admits
// everything.
int IsUrlAllowedIn(const CSitesList* list, bool adminMode, std::string_view url, int soundFlag);

// The reject sound, when the reject-sound preference is on.
void PlayRejectSound();

}  // namespace wayfend
