// URL admission: the host key of a URL and the test whether the sites list admits it.
//
// A key must name what the browser will actually open, or nothing: a URL whose key is listed
// is shown, so a key computed for one host while the engine contacts another would open the
// way to any site. Web addresses are therefore read the way the engine's URL parser reads them
// ("\" counts as "/", the authority ends at "/", "?" or "#", user information falls away,
// escapes and international names are decoded) and reduced to the registrable domain by the
// Public Suffix List. Whatever cannot be read the engine's way with certainty gets no key and is
// refused.
#include "core/sites/Admission.h"

#include "core/settings/AppSettings.h"
#include "core/sites/SitesList.h"
#include "core/support/AsciiCase.h"
#include "core/support/FileUtils.h"
#include "core/support/PageTargets.h"

#include <arpa/inet.h>
#include <glib.h>
#include <libpsl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace wayfend {

namespace {

constexpr int kNoPort = -1;
constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;
// The authority alone is handed to GUri, behind a scheme that GUri gives no meaning of its own.
constexpr std::string_view kAuthorityPrefix = "http://";
constexpr std::uint64_t kMaxIpv4 = 0xFFFFFFFFu;
constexpr int kDelete = 0x7F;
constexpr std::size_t kIpv6Groups = 8;
constexpr std::size_t kIpv6GroupText = 5;  // four hex digits and the terminator
// Hosts whose registrable domain is remembered; far more than a session visits.
constexpr std::size_t kDomainMemoCapacity = 4096;

enum class Scheme { None, Http, Https, File, Other };

struct SchemeSplit {
    Scheme scheme = Scheme::None;
    std::string_view rest;  // what follows the scheme's ":" (the whole text when there is none)
};

struct WebHost {
    std::string host;
    int port = kNoPort;
};

// --- Text helpers -----------------------------------------------------------------------------

// The position of the first character that passes the test, or npos. A plain loop: the
// find_first_of of the standard library calls memchr once per character, which shows on the
// path every navigation takes.
template <typename Test>
std::size_t FindFirst(std::string_view text, Test test)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (test(text[i]))
            return i;
    }
    return std::string_view::npos;
}

bool IsLineBreakOrTab(char c)
{
    return c == '\t' || c == '\r' || c == '\n';
}

bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

// The characters that end the authority of a web address ("\" is read as "/").
bool EndsAuthority(char c)
{
    return IsSlash(c) || c == '?' || c == '#';
}

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == kDelete;
}

bool HasControl(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

// The URL as the engine's parser takes it in before reading it: without control characters and
// blanks at either end, and without the tabs and line breaks it ignores everywhere.
std::string_view StripUrl(std::string_view url, std::string& storage)
{
    auto isEdge = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!url.empty() && isEdge(url.front()))
        url.remove_prefix(1);
    while (!url.empty() && isEdge(url.back()))
        url.remove_suffix(1);
    if (FindFirst(url, IsLineBreakOrTab) == std::string_view::npos)
        return url;
    storage.assign(url);
    std::erase_if(storage, IsLineBreakOrTab);
    return storage;
}

SchemeSplit SplitScheme(std::string_view url)
{
    if (url.empty() || !g_ascii_isalpha(url.front()))
        return {Scheme::None, url};
    std::size_t end = 1;
    while (end < url.size() && (g_ascii_isalnum(url[end]) || url[end] == '+' || url[end] == '-' || url[end] == '.'))
        ++end;
    if (end == url.size() || url[end] != ':')
        return {Scheme::None, url};
    const std::string_view name = url.substr(0, end);
    const std::string_view rest = url.substr(end + 1);
    if (EqualsIgnoreCase(name, "http"))
        return {Scheme::Http, rest};
    if (EqualsIgnoreCase(name, "https"))
        return {Scheme::Https, rest};
    if (EqualsIgnoreCase(name, "file"))
        return {Scheme::File, rest};
    return {Scheme::Other, rest};
}

// Decodes the %XX escapes of the text in place; a "%" without two hex digits stays as it is,
// as the URL parser leaves it.
void DecodeEscapes(std::string& text)
{
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size(); ++in) {
        if (text[in] == '%' && in + 2 < text.size() && g_ascii_isxdigit(text[in + 1])
            && g_ascii_isxdigit(text[in + 2])) {
            text[out++] = static_cast<char>(g_ascii_xdigit_value(text[in + 1]) * 16 + g_ascii_xdigit_value(text[in + 2]));
            in += 2;
        } else {
            text[out++] = text[in];
        }
    }
    text.resize(out);
}

// --- Web addresses ----------------------------------------------------------------------------

// The authority of a web address: the parser skips every "/" (and "\") after a web scheme's
// ":", then reads up to the first "/", "\", "?" or "#". So http:example.com and
// http:\\example.com both go to example.com, and http://good.example (no slash) still has a host.
std::string_view TakeAuthority(std::string_view rest)
{
    const std::size_t start = FindFirst(rest, [](char c) { return !IsSlash(c); });
    if (start == std::string_view::npos)
        return {};
    rest.remove_prefix(start);
    return rest.substr(0, FindFirst(rest, EndsAuthority));
}

// GLib's mapping of international names drops the zero-width joiner and non-joiner, as the
// 2003 rules did; the engine keeps them where the script allows them and contacts another name.
// A host holding one, written out or escaped, would be keyed as a different host. The host
// follows the first "@", where GUri takes it.
bool HasZeroWidthJoiner(std::string_view authority)
{
    const std::string_view host = authority.substr(FindFirst(authority, [](char c) { return c == '@'; }) + 1);
    const bool plain =
        std::none_of(host.begin(), host.end(), [](char c) { return c == '%' || static_cast<unsigned char>(c) >= 0x80; });
    if (plain)
        return false;
    std::string decoded(host);
    DecodeEscapes(decoded);
    return decoded.find("\xE2\x80\x8C") != std::string::npos || decoded.find("\xE2\x80\x8D") != std::string::npos;
}

// The host (escapes decoded, an international name in its ASCII form, an IPv6 address without
// its brackets) and the port as GUri reads them; nothing when GUri refuses the authority.
std::optional<WebHost> ParseAuthority(std::string_view authority)
{
    std::string text;
    text.reserve(kAuthorityPrefix.size() + authority.size());
    text += kAuthorityPrefix;
    text += authority;
    // No G_URI_FLAGS_SCHEME_NORMALIZE: with it GUri reports the default port where none was
    // written, and the key must tell a written port from none.
    g_autoptr(GUri) uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri)
        return std::nullopt;
    const char* host = g_uri_get_host(uri);
    std::optional<WebHost> parsed;
    if (host)
        parsed = WebHost{host, g_uri_get_port(uri)};
    return parsed;
}

// An IPv6 address in the one text the engine writes it in (lower-case hexadecimal groups, the
// longest run of two or more zero groups shortened to "::", no dotted tail), in brackets:
// without them "::1" with port 8080 would read as the address ::1:8080.
std::string CanonicalIpv6(const std::string& host)
{
    in6_addr address;
    // A zone ("%eth0") makes inet_pton fail; the engine does not accept zones either.
    if (inet_pton(AF_INET6, host.c_str(), &address) != 1)
        return {};
    std::array<unsigned, kIpv6Groups> groups{};
    for (std::size_t i = 0; i < kIpv6Groups; ++i)
        groups[i] = (unsigned{address.s6_addr[2 * i]} << 8) | address.s6_addr[2 * i + 1];

    std::size_t zerosStart = kIpv6Groups;
    std::size_t zerosLength = 1;  // a single zero group is written out
    for (std::size_t i = 0; i < kIpv6Groups;) {
        std::size_t end = i;
        while (end < kIpv6Groups && groups[end] == 0)
            ++end;
        if (end - i > zerosLength) {
            zerosStart = i;
            zerosLength = end - i;
        }
        i = end == i ? i + 1 : end;
    }

    std::string text = "[";
    std::array<char, kIpv6GroupText> group{};
    for (std::size_t i = 0; i < kIpv6Groups; ++i) {
        if (i == zerosStart) {
            text += i == 0 ? "::" : ":";
            i += zerosLength - 1;
            continue;
        }
        std::snprintf(group.data(), group.size(), "%x", groups[i]);
        text += group.data();
        if (i + 1 < kIpv6Groups)
            text += ':';
    }
    text += ']';
    return text;
}

// One part of an IPv4 host as the URL parser reads it: hexadecimal after "0x", octal after a
// leading "0", decimal otherwise.
std::optional<std::uint64_t> ParseIpv4Part(std::string_view part)
{
    if (part.empty())
        return std::nullopt;
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        radix = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == '0') {
        radix = 8;
        part.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (char c : part) {
        const int digit = g_ascii_xdigit_value(c);
        if (digit < 0 || digit >= radix)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        if (value > kMaxIpv4)
            return std::nullopt;
    }
    return value;
}

std::string_view WithoutFinalDot(std::string_view host)
{
    if (!host.empty() && host.back() == '.')
        host.remove_suffix(1);
    return host;
}

// A host whose last label is a number is an IPv4 address to the engine, in whatever form it is
// written (2130706433, 0x7f.1, 127.1), or no host at all.
bool EndsInNumber(std::string_view host)
{
    host = WithoutFinalDot(host);
    const std::string_view last = host.substr(host.rfind('.') + 1);
    if (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return g_ascii_isdigit(c); }))
        return true;
    return ParseIpv4Part(last).has_value();
}

// The dotted form of the address the engine contacts for a host that ends in a number, or
// empty when the engine refuses it as well. The C library reads the forms the engine reads
// (one to four parts, each decimal, octal after "0" or hexadecimal after "0x", the last filling
// the bytes the others left); the host holds no blanks, after which it would stop reading.
// Only a bare "0x" differs: the engine reads it as 0, the C library refuses it.
std::string CanonicalIpv4(std::string_view host)
{
    host = WithoutFinalDot(host);
    std::string address;
    for (std::size_t start = 0;;) {
        const std::size_t dot = host.find('.', start);
        const std::string_view part = host.substr(start, dot - start);
        address += part == "0x" || part == "0X" ? std::string_view("0") : part;
        if (dot == std::string_view::npos)
            break;
        address += '.';
        start = dot + 1;
    }
    in_addr parsed{};
    if (inet_aton(address.c_str(), &parsed) == 0)
        return {};
    std::array<char, INET_ADDRSTRLEN> text{};
    if (!inet_ntop(AF_INET, &parsed, text.data(), text.size()))
        return {};
    return text.data();
}

// A name the key can stand for: letters, digits, "-" and "_" in labels that are not empty, a
// final dot allowed. Anything else, such as a "/", "@" or blank that came out of an escape, or
// an empty label, names no host the engine would contact under this key.
bool IsPlainHostName(std::string_view host)
{
    host = WithoutFinalDot(host);
    bool labelStart = true;
    for (char c : host) {
        if (c == '.') {
            if (labelStart)
                return false;
            labelStart = true;
        } else if (g_ascii_isalnum(c) || c == '-' || c == '_') {
            labelStart = false;
        } else {
            return false;
        }
    }
    return !labelStart;
}

// The Public Suffix List, loaded once: Debian's publicsuffix package keeps a newer list than the
// one built into libpsl. Without any list every name is its own key, which admits less, not more.
const psl_ctx_t* PublicSuffixList()
{
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

// The length of the registrable domain at the end of a lower-case name, 0 when it has none.
std::size_t RegistrableDomainLength(const std::string& host)
{
    const char* domain = psl_registrable_domain(PublicSuffixList(), host.c_str());
    return domain ? host.size() - static_cast<std::size_t>(domain - host.c_str()) : 0;
}

std::size_t RegistrableDomainLength(const std::string& host, CDomainMemo* memo)
{
    return memo ? memo->Length(host) : RegistrableDomainLength(host);
}

// The registrable domain of a lower-case name, or the whole name when it has none (a single
// label such as localhost, a bare public suffix such as co.uk). A fully-qualified name with its
// final dot names the same registered domain and shares the key; a name without a registrable
// domain keeps its dot, because the resolver may complete "intranet" with the local search
// domain while "intranet." is looked up as it stands.
std::string DomainKey(std::string host, CDomainMemo* memo)
{
    const bool qualified = host.back() == '.';
    if (qualified)
        host.pop_back();
    if (const std::size_t length = RegistrableDomainLength(host, memo); length != 0)
        return host.substr(host.size() - length);
    if (qualified)
        host.push_back('.');
    return host;
}

std::string KeyOfHost(std::string host, CDomainMemo* memo)
{
    if (host.empty())
        return {};
    // libpsl knows no IP literals (192.0.2.10 would give 2.10): an address is its own key.
    if (g_hostname_is_ip_address(host.c_str()))
        return host.find(':') != std::string::npos ? CanonicalIpv6(host) : host;
    LowerAsciiInPlace(host);
    if (!IsPlainHostName(host))
        return {};
    if (EndsInNumber(host))
        return CanonicalIpv4(host);
    return DomainKey(std::move(host), memo);
}

int DefaultPort(Scheme scheme)
{
    return scheme == Scheme::Https ? kHttpsPort : kHttpPort;
}

std::string WebKey(Scheme scheme, std::string_view rest, CDomainMemo* memo)
{
    const std::string_view authority = TakeAuthority(rest);
    if (authority.empty() || HasControl(authority) || HasZeroWidthJoiner(authority))
        return {};
    std::optional<WebHost> parsed = ParseAuthority(authority);
    // Port 0 is no port a server is reached on; the engine blocks it.
    if (!parsed || parsed->port == 0)
        return {};
    std::string key = KeyOfHost(std::move(parsed->host), memo);
    if (!key.empty() && parsed->port != kNoPort && parsed->port != DefaultPort(scheme)) {
        key += ':';
        key += std::to_string(parsed->port);
    }
    return key;
}

// --- Local files ------------------------------------------------------------------------------

enum class FileForm { Url, Path };

// The path of a file URL as the engine opens it: "\" read as "/", without query and fragment,
// escapes decoded. Nothing when the path is not absolute, or when it holds a control character,
// an escaped "\" or a "." or ".." segment: the engine would open a file elsewhere than in the
// folder the key names (file:///srv/docs/.. shows /srv).
std::optional<std::string> OpenedPath(std::string_view text, FileForm form)
{
    std::string path(text);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (form == FileForm::Url && path.starts_with("//"))
        path.erase(0, 2);
    if (const std::size_t cut = path.find_first_of("?#"); cut != std::string::npos)
        path.erase(cut);
    if (path.empty() || path.front() != kPathSeparator || HasControl(path))
        return std::nullopt;
    DecodeEscapes(path);
    if (HasControl(path) || path.find('\\') != std::string::npos)
        return std::nullopt;
    for (std::size_t start = 0; start != std::string::npos;) {
        const std::size_t slash = path.find(kPathSeparator, start);
        const std::string_view segment = std::string_view(path).substr(start, slash - start);
        if (segment == "." || segment == "..")
            return std::nullopt;
        start = slash == std::string::npos ? slash : slash + 1;
    }
    return path;
}

// The folder of a local file, when file URLs are allowed and the folder exists. The folder keeps
// its letter case: Linux file names are case-sensitive, so /srv/Docs and /srv/docs are two
// folders, and a key in other letters would name (and admit) another folder.
NormalizedUrl FileKey(std::string_view text, FileForm form, FileUrls fileUrls)
{
    if (fileUrls != FileUrls::Allowed)
        return {};
    std::optional<std::string> path = OpenedPath(text, form);
    if (!path)
        return {};
    std::string folder = GetFolderOfPath(*path, /*dropLast=*/true);
    if (folder.empty() || !FileExists(folder))
        return {};
    return {std::move(folder), /*isFileUrl=*/true};
}

bool IsListed(const CSitesList& list, const NormalizedUrl& normalized)
{
    if (normalized.key.empty())
        return false;
    if (list.HasHostKey(normalized.key))
        return true;
    // A local page written with backslashes may match an entry written with slashes. Keys are
    // taken with "\" already read as "/", so this finds a key only if one ever holds a "\".
    if (!normalized.isFileUrl || normalized.key.find('\\') == std::string::npos)
        return false;
    std::string slashed = normalized.key;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return list.HasHostKey(slashed);
}

}  // namespace

namespace {

NormalizedUrl Normalize(std::string_view url, FileUrls fileUrls, CDomainMemo* memo, Scheme& scheme)
{
    std::string cleaned;
    url = StripUrl(url, cleaned);
    const SchemeSplit split = SplitScheme(url);
    scheme = split.scheme;
    switch (split.scheme) {
    case Scheme::Http:
    case Scheme::Https:
        return {WebKey(split.scheme, split.rest, memo), /*isFileUrl=*/false};
    case Scheme::File:
        return FileKey(split.rest, FileForm::Url, fileUrls);
    case Scheme::None:
        // A text without a scheme is read as a path, as a file URL's path is.
        return FileKey(url, FileForm::Path, fileUrls);
    case Scheme::Other:
        break;
    }
    return {};
}

// The page on screen is asked about again and again: after every refusal on it, for every
// frame it writes, for every click in it, between the navigations it starts. The list keeps the
// answers for the last two web addresses asked about while its host index stays as it was, so
// that the page on screen keeps its answer between the addresses of its links. Only web
// addresses: a web address's key comes from its text alone, while a local file's depends on its
// folder existing and on the file-URL setting.
bool IsListedNow(const CSitesList& list, FileUrls fileUrls, std::string_view url)
{
    CSitesList::KeptAnswers& keptAnswers = list.KeptWebAnswers();
    for (std::size_t i = 0; i < keptAnswers.size(); ++i) {
        const CSitesList::KeptAnswer& kept = keptAnswers[i];
        if (kept.revision == list.IndexRevision() && kept.url == url) {
            const bool allowed = kept.allowed;
            if (i != 0)
                std::swap(keptAnswers[0], keptAnswers[i]);
            return allowed;
        }
    }
    Scheme scheme = Scheme::None;
    const bool allowed = IsListed(list, Normalize(url, fileUrls, &list.DomainMemo(), scheme));
    if (scheme == Scheme::Http || scheme == Scheme::Https) {
        // The answer asked for longest ago gives way.
        std::swap(keptAnswers[0], keptAnswers[1]);
        CSitesList::KeptAnswer& kept = keptAnswers[0];
        kept.url.assign(url);
        kept.revision = list.IndexRevision();
        kept.allowed = allowed;
    }
    return allowed;
}

}  // namespace

FileUrls FileUrlsSetting(const CAppSettings& settings)
{
    return settings.allowFileUrls ? FileUrls::Allowed : FileUrls::Refused;
}

std::size_t CDomainMemo::Length(const std::string& host)
{
    if (auto known = m_lengths.find(host); known != m_lengths.end())
        return known->second;
    const std::size_t length = RegistrableDomainLength(host);
    if (m_lengths.size() >= kDomainMemoCapacity)
        m_lengths.clear();
    m_lengths.emplace(host, length);
    return length;
}

NormalizedUrl NormalizeUrl(std::string_view url, FileUrls fileUrls, CDomainMemo* memo)
{
    Scheme scheme = Scheme::None;
    return Normalize(url, fileUrls, memo, scheme);
}

UrlAdmission AdmitUrl(const AdmissionContext& context, std::string_view url)
{
    if (EqualsIgnoreCase(url, kAboutBlank) || context.adminMode)
        return UrlAdmission::Allowed;
    if (url.empty() || !context.sites)
        return UrlAdmission::Refused;
    return IsListedNow(*context.sites, context.fileUrls, url) ? UrlAdmission::Allowed : UrlAdmission::Refused;
}

}  // namespace wayfend
