// The web processes' memory limit, held by the program itself. The engine looks at a web
// process's memory about once a second, whatever its poll interval is set to (it keeps its last
// reading for a second), and a page that allocates in a loop takes gigabytes in that time. A
// thread of the program's own reads each of the program's web processes' memory, every few
// milliseconds near the limit, and ends one at once when it is past the limit; its views then
// hear of a web process ended past its memory limit, as when the engine ends one.
#pragma once

#include <cstdint>

namespace wayfend {

// Starts the watch (once; later calls change nothing) for the limit, in bytes.
void StartWebProcessWatch(std::uint64_t limitBytes);

// Looks for new web processes over the next moments: a view is starting a load, which may start
// one. Web processes are also looked for every few seconds.
void LookForNewWebProcesses();

// Whether the watch ended a web process past its memory limit in the last few seconds: a view
// whose web process has just gone asks it, since for the engine that process crashed.
bool WebProcessEndedForMemoryLately();

}  // namespace wayfend
