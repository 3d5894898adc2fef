// A guard host for the tests: the context of every event as the test sets it (that of a fresh
// installation outside administrator mode unless it says otherwise), admission from a table of
// allowed host names, a location the test sets, and a record of every request the guard makes
// while it decides. What the view is to carry out afterwards is in the guard's decision.
#pragma once

#include "core/guard/GuardHost.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wayfend::test {

enum class Mode { User, Admin };

// A page on the list and one that is not.
inline constexpr const char* kAllowedPage = "http://example.com/index.htm";
inline constexpr const char* kOtherPage = "http://other.org/page.htm";

// The one URL a side effect was asked for, or none.
inline std::vector<std::string> Listed(const char* text)
{
    return text ? std::vector<std::string>{text} : std::vector<std::string>{};
}

struct LogEntry {
    std::string text;
    LogCount count;
    LogBox box;
};

// The context a fresh installation gives: printing allowed, e-mail links not.
inline GuardContext FreshContext(Mode mode = Mode::User)
{
    GuardContext context;
    context.adminMode = mode == Mode::Admin;
    context.allowPrint = true;
    return context;
}

class FakeGuardHost : public IGuardHost {
public:
    GuardContext context = FreshContext();
    // Hosts admitted, each with every host under it (allowing example.com admits
    // www.example.com).
    std::set<std::string> allowedHosts;
    std::string location;
    // Called after a navigation is noted; a test makes it judge the navigation at once, as the
    // engine may.
    std::function<void(const std::string& url)> onNavigate;

    std::vector<std::string> navigations;
    std::vector<std::string> addresses;
    std::vector<LogEntry> logs;
    int admissionCalls = 0;
    // Every URL admission was asked about, as it was asked.
    std::vector<std::string> asked;

    GuardContext GetGuardContext() override { return context; }
    std::string GetLocationURL() override { return location; }
    void Navigate(const std::string& url) override
    {
        navigations.push_back(url);
        if (onNavigate)
            onNavigate(url);
    }
    void ShowAddress(const std::string& url) override { addresses.push_back(url); }
    UrlAdmission AdmitUrl(const GuardContext& given, std::string_view url) override
    {
        ++admissionCalls;
        asked.emplace_back(url);
        return Admits(given, url) ? UrlAdmission::Allowed : UrlAdmission::Refused;
    }
    void WriteLog(std::string_view text, LogCount count, LogBox box) override
    {
        logs.push_back({std::string(text), count, box});
    }

    // The host of a URL with a scheme, lower-cased; empty for anything else.
    static std::string HostOf(std::string_view url)
    {
        std::size_t start = url.find("://");
        if (start == std::string_view::npos)
            return {};
        start += 3;
        std::size_t end = url.find_first_of("/?#'\\", start);
        std::string host(url.substr(start, end == std::string_view::npos ? end : end - start));
        for (char& c : host)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return host;
    }

private:
    // As the real admission: the blank page and administrator mode pass, empty text never.
    bool Admits(const GuardContext& given, std::string_view url) const
    {
        if (url == "about:blank" || given.adminMode)
            return true;
        std::string host = HostOf(url);
        if (host.empty())
            return false;
        for (const std::string& allowed : allowedHosts) {
            if (host == allowed
                || (host.size() > allowed.size() && host.ends_with(allowed)
                    && host[host.size() - allowed.size() - 1] == '.'))
                return true;
        }
        return false;
    }
};

}  // namespace wayfend::test
