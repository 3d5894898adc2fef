// The kiosk session: the display manager's "Wayfend Kiosk" entry runs the program alone on the
// display (packaging/wayfend-session), tells it so through WAYFEND_SESSION=kiosk, and starts it
// again after every end but the administrator's File Exit. There only the administrator may end
// the program, and nobody is at hand to answer a box.
#pragma once

#include <optional>
#include <string_view>

namespace wayfend {

// Whether the program runs in the kiosk session (the session launcher sets WAYFEND_SESSION to
// "kiosk"): there it runs alone on the display, all day, for one visitor after another.
bool IsKioskSession();

// The longest the session waits before it starts the program again, in seconds.
inline constexpr unsigned kKioskLongestWaitSeconds = 60;
// How long the start page's failure message stays on a kiosk before the program ends anyway.
inline constexpr unsigned kKioskMessageSeconds = 20;

// The kiosk's wait `seconds`, lowered (never raised) by a number of seconds asked for through
// the environment (WAYFEND_KIOSK_MAX_WAIT, for tests); text that is not a plain number asks for
// nothing. 0 is a wait of none.
unsigned KioskWaitSeconds(unsigned seconds, std::optional<std::string_view> asked);

}  // namespace wayfend
