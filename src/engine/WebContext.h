// The WebKit web context of the program's views: the web process sandbox on, no browsing data
// kept on disk, a memory limit for each web process. The idle reset replaces it with a new one,
// so that nothing of one visitor's browsing reaches the views of the next.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace wayfend {

// The web context of the views made from now on; nullptr when WebKit could not be set up.
WebKitWebContext* GetWebContext();

// Mounts the folder, writable, in the web processes' sandbox of the context and of every
// context made after it; before the first web process starts.
void AddWritableSandboxPath(const std::string& folder);

// Clears every website data of the current context (cookies, storage, caches, the HSTS store)
// and puts a new context in its place, with a session of its own that knows no credential or
// connection of the old one. Views made before keep the old context until they go, and it goes
// with the last of them.
void RenewWebContext();

}  // namespace wayfend
