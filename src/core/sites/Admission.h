// URL admission: may the browser show this URL? Every URL is reduced to a host key (the
// registrable domain of a web address, the folder of a local file); a URL is allowed when its
// key is in the host index of the sites list.
#pragma once

#include <string>
#include <string_view>

namespace wayfend {

struct NormalizedUrl {
    std::string key;          // empty when the URL has no usable host or folder
    bool isFileUrl = false;   // the key is a local folder
};

NormalizedUrl NormalizeUrl(std::string_view url);

// 1 when the URL may be shown, else 0; a refusal plays the reject sound when soundFlag is
// not 0. Asks the global sites list's host index.
int IsUrlAllowed(std::string_view url, int soundFlag);

// The reject sound, when the reject-sound preference is on.
void PlayRejectSound();

}  // namespace wayfend
