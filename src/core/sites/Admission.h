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

// Whether local files may be shown: the administrator's file-URL preference.
enum class FileUrls { Refused, Allowed };

// The file-URL preference as the program's settings hold it now.
FileUrls FileUrlsSetting();

// The host key of a URL. An http or https address gives the registrable domain of the host the
// browser contacts (an IP address or a name without a registrable domain whole), followed by
// ":port" for a port other than the scheme's own; a file URL gives the folder of the file when
// that folder exists and file URLs are allowed; everything else gives no key.
NormalizedUrl NormalizeUrl(std::string_view url, FileUrls fileUrls);

// 1 when the URL may be shown, else 0, on the list given (none admits only the blank page);
// administrator mode admits everything. Only answers: it plays no sound.
int IsUrlAllowedIn(const CSitesList* list, bool adminMode, FileUrls fileUrls, std::string_view url);
// The same test in the program's state now: the global sites list, administrator mode and the
// file-URL setting.
int IsUrlAllowed(std::string_view url);

// The reject sound, when the reject-sound preference is on.
void PlayRejectSound();

}  // namespace wayfend
