// URL admission: may the browser show this URL? Every URL is reduced to a host key (the
// registrable domain of a web address, the folder of a local file); a URL is allowed when its
// key is in the host index of the sites list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wayfend {

class CSitesList;
struct CAppSettings;

// Width of a key in the host index, terminator included: keys hold at most 255 characters.
inline constexpr std::size_t kHostKeySize = 256;

struct NormalizedUrl {
    std::string key;          // empty when the URL has no usable host or folder
    bool isFileUrl = false;   // the key is a local folder
};

// Whether local files may be shown: the administrator's file-URL preference.
enum class FileUrls { Refused, Allowed };

// The file-URL preference as the settings hold it.
FileUrls FileUrlsSetting(const CAppSettings& settings);

// The lengths of the registrable domains of the hosts asked about. libpsl walks its rule graph
// for every label of a name (about a microsecond for three labels), while the pages of a session
// ask about the same few hosts over and over, so the answers are kept, as many as a session
// could visit; when that many are kept the memo starts afresh.
class CDomainMemo {
public:
    // The length of the registrable domain at the end of a lower-case name, 0 when it has none.
    std::size_t Length(const std::string& host);

private:
    std::unordered_map<std::string, std::size_t> m_lengths;
};

// The host key of a URL. An http or https address gives the registrable domain of the host the
// browser contacts (an IP address or a name without a registrable domain whole), followed by
// ":port" for a port other than the scheme's own; a file URL gives the folder of the file when
// that folder exists and file URLs are allowed; everything else gives no key. The memo, when
// given, keeps the registrable domains worked out.
NormalizedUrl NormalizeUrl(std::string_view url, FileUrls fileUrls, CDomainMemo* memo = nullptr);

// Admission's answer for one URL.
enum class UrlAdmission { Refused, Allowed };

// What admission decides by besides the URL; the caller states it for every question.
struct AdmissionContext {
    // The list asked; none admits only the blank page.
    const CSitesList* sites = nullptr;
    // Administrator mode admits everything.
    bool adminMode = false;
    FileUrls fileUrls = FileUrls::Refused;
};

// Whether the URL may be shown in the context given. Only answers: it plays no sound.
UrlAdmission AdmitUrl(const AdmissionContext& context, std::string_view url);

}  // namespace wayfend
