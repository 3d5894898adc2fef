// The one WebKit web context of the program, set up once: the web process sandbox on, no
// browsing data kept on disk, a memory limit for each web process.
#pragma once

#include <webkit2/webkit2.h>

namespace wayfend {

// The shared web context; nullptr when WebKit could not be set up.
WebKitWebContext* GetWebContext();

}  // namespace wayfend
