// The program's command line, by the toolkit's conventions: --help and --version answer and end
// the program with status 0, an unknown option ends it with status 2 and a message, the
// toolkit's own options (--display and the like) go to the toolkit, and a file named on it is
// ignored with a message: the program opens only its own lists.
#pragma once

#include <optional>

namespace wayfend {

inline constexpr int kExitUsage = 2;

// Takes the options out of argc and argv, leaving the program's name alone in them. Returns the
// exit status when the program is to end now instead of starting.
std::optional<int> HandleCommandLine(int& argc, char**& argv);

}  // namespace wayfend
