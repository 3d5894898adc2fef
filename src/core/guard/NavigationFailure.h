// A navigation that failed, as the engine saw it (no network at all, a server that could not be
// reached, a server that answered with an error, an address the engine refuses), and the words
// the program uses for it: the message that ends the program when the start page cannot be
// shown at start-up, and the small print of the page shown in place of a website that cannot
// be reached.
#pragma once

#include <string>
#include <string_view>

namespace wayfend {

enum class FailureCause {
    NoNetwork,          // the computer has no network to reach the server by
    ServerUnreachable,  // the network is there, the server did not answer (or not safely)
    ServerError,        // the server answered with an HTTP error status
    Refused,            // the engine refuses the address itself (a restricted port)
};

struct NavigationFailure {
    std::string url;
    FailureCause cause = FailureCause::ServerUnreachable;
    // The status the server answered with (ServerError only).
    int httpStatus = 0;
    // The engine's own words for the failure; for an HTTP error the status's phrase.
    std::string reason;
};

// Who starts the program again after the start page failed: the user, or the kiosk session,
// which does so by itself after a short wait.
enum class Restart { ByUser, BySession };

// The message shown before the program ends because the start page failed at start-up: what
// was seen, that the program closes, and when to start it again.
std::string StartPageFailureMessage(const NavigationFailure& failure, Restart restart);

// The reason the unreachable-site page gives in small type.
std::string UnreachableReason(const NavigationFailure& failure);

}  // namespace wayfend
