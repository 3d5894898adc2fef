#include "core/guard/NavigationFailure.h"

#include "core/support/Translation.h"

namespace wayfend {

namespace {

constexpr const char* kNotConnected = N_("Your computer is not connected to the Internet.");
constexpr const char* kWillClose = N_("\r\n\r\nWayfend will now close.\r\n");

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
        return _(kNotConnected);
    case FailureCause::ServerError:
        return FormatText(_("The start page's server answered with an error: %1.\r\n\t%2"),
            {StatusText(failure), failure.url});
    case FailureCause::Refused:
        return FormatText(_("The start page's address cannot be shown:\r\n\t%1"), {failure.url});
    case FailureCause::ServerUnreachable:
        break;
    }
    std::string text = FormatText(_("The start page's server could not be reached:\r\n\t%1"), {failure.url});
    if (!failure.reason.empty())
        text += "\r\n" + failure.reason;
    return text;
}

// The condition under which a new start will do better.
const char* RestoredText(FailureCause cause)
{
    switch (cause) {
    case FailureCause::NoNetwork:
        return _("After your internet connection is restored");
    case FailureCause::ServerError:
        return _("After the server works again");
    case FailureCause::Refused:
        return _("After the start page is set to an address that can be shown");
    case FailureCause::ServerUnreachable:
        break;
    }
    return _("After the server can be reached again");
}

}  // namespace

std::string StartPageFailureMessage(const NavigationFailure& failure, Restart restart)
{
    std::string text = CauseText(failure);
    text += _(kWillClose);
    // TRANSLATORS: %1 is one of the "After ..." texts: when a new start will do better.
    text += FormatText(restart == Restart::ByUser ? _("%1, restart Wayfend.") : _("%1, Wayfend starts again by itself."),
        {RestoredText(failure.cause)});
    return text;
}

std::string UnreachableReason(const NavigationFailure& failure)
{
    if (failure.cause == FailureCause::ServerError)
        return FormatText(_("The server answered with the error %1."), {StatusText(failure)});
    if (failure.cause == FailureCause::NoNetwork && failure.reason.empty())
        return _(kNotConnected);
    return failure.reason;
}

}  // namespace wayfend
