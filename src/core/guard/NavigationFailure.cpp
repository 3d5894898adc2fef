#include "core/guard/NavigationFailure.h"

namespace wayfend {

namespace {

constexpr std::string_view kNotConnected = "Your computer is not connected to the Internet.";
constexpr std::string_view kWillClose = "\r\n\r\nWayfend will now close.\r\n";

// "404 Not Found", or the number alone when the status has no phrase.
std::string StatusText(const NavigationFailure& failure)
{
    std::string text = std::to_string(failure.httpStatus);
    if (!failure.reason.empty())
        text += " " + failure.reason;
    return text;
}

// What was seen, then the address (and the engine's words where they add something).
std::string CauseText(const NavigationFailure& failure)
{
    switch (failure.cause) {
    case FailureCause::NoNetwork:
        return std::string(kNotConnected);
    case FailureCause::ServerError:
        return "The start page's server answered with an error: " + StatusText(failure) + ".\r\n\t" + failure.url;
    case FailureCause::Refused:
        return "The start page's address cannot be shown:\r\n\t" + failure.url;
    case FailureCause::ServerUnreachable:
        break;
    }
    std::string text = "The start page's server could not be reached:\r\n\t" + failure.url;
    if (!failure.reason.empty())
        text += "\r\n" + failure.reason;
    return text;
}

// The condition under which a new start will do better.
std::string_view RestoredText(FailureCause cause)
{
    switch (cause) {
    case FailureCause::NoNetwork:
        return "After your internet connection is restored";
    case FailureCause::ServerError:
        return "After the server works again";
    case FailureCause::Refused:
        return "After the start page is set to an address that can be shown";
    case FailureCause::ServerUnreachable:
        break;
    }
    return "After the server can be reached again";
}

}  // namespace

std::string StartPageFailureMessage(const NavigationFailure& failure, Restart restart)
{
    std::string text = CauseText(failure);
    text += kWillClose;
    text += RestoredText(failure.cause);
    text += restart == Restart::ByUser ? ", restart Wayfend." : ", Wayfend starts again by itself.";
    return text;
}

std::string UnreachableReason(const NavigationFailure& failure)
{
    if (failure.cause == FailureCause::ServerError)
        return "The server answered with the error " + StatusText(failure) + ".";
    if (failure.cause == FailureCause::NoNetwork && failure.reason.empty())
        return std::string(kNotConnected);
    return failure.reason;
}

}  // namespace wayfend
