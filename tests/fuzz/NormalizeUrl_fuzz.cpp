// Fuzz target of URL admission: the input is one URL, reduced to its host key once with file
// URLs refused and once with them allowed. A web key must name a host the way the browser reads
// it, so it holds nothing that would make the engine read another host, and the key of the
// key's own address is the key again. A file key is an existing folder that the URL cannot
// leave.
#include "tests/fuzz/FuzzCheck.h"
#include "core/sites/Admission.h"
#include "core/support/FileUtils.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wayfend {
namespace {

using fuzz::Require;

// Characters that end or split an authority, or start user information, an escape or a blank.
constexpr std::string_view kNeverInWebKey = "/?#@\\% ";
constexpr unsigned char kDelete = 0x7F;

bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == kDelete;
}

std::string KeyOf(std::string_view url)
{
    return NormalizeUrl(url, FileUrls::Allowed).key;
}

void CheckWebKey(const std::string& key)
{
    Require(!fuzz::HasAnyOf(key, kNeverInWebKey), "web key without / ? # @ \\ % or blank");
    Require(std::none_of(key.begin(), key.end(), IsControl), "web key without control characters");
    Require(std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }),
        "web key in ASCII (international names in their ASCII form)");
    Require(std::none_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; }),
        "web key in lower case");
    // A key with a port other than 80 keeps it under both schemes; one without, or with 443,
    // comes back under one of them at least.
    Require(KeyOf("http://" + key + "/") == key || KeyOf("https://" + key + "/") == key,
        "the key of the key's own address is the key");
}

void CheckFileKey(const std::string& key)
{
    Require(!key.empty() && key.front() == kPathSeparator, "file key is an absolute folder");
    Require(std::none_of(key.begin(), key.end(), IsControl), "file key without control characters");
    Require(FileExists(key), "file key names an existing folder");
    const std::string slashed = key + kPathSeparator;
    Require(slashed.find("/./") == std::string::npos && slashed.find("/../") == std::string::npos,
        "file key without . or .. segments");
}

}  // namespace
}  // namespace wayfend

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace wayfend;
    using fuzz::Require;
    const std::string_view url = fuzz::AsText(data, size);

    const NormalizedUrl filesOff = NormalizeUrl(url, FileUrls::Refused);
    Require(!filesOff.isFileUrl, "no folder key while file URLs are refused");

    const NormalizedUrl filesOn = NormalizeUrl(url, FileUrls::Allowed);
    if (filesOn.isFileUrl) {
        Require(filesOff.key.empty(), "a file URL gives no key while file URLs are refused");
        CheckFileKey(filesOn.key);
    } else {
        Require(filesOn.key == filesOff.key, "web keys do not depend on the file URL setting");
    }

    if (!filesOff.key.empty())
        CheckWebKey(filesOff.key);
    return 0;
}
