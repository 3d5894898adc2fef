// The WebKit web context of the program's views: the web process sandbox on, no browsing data
// kept on disk, a memory limit for each web process. The idle reset replaces it with a new one,
// so that nothing of one visitor's browsing reaches the views of the next.
#pragma once

#include "engine/WebProcessWatch.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

namespace wayfend {

// The application makes one at start-up and hands it to the views, whose controls browse in it.
// It also holds the watch that keeps every one of its contexts' web processes to the limit.
class CWebContext {
public:
    CWebContext();
    ~CWebContext();
    CWebContext(const CWebContext&) = delete;
    CWebContext& operator=(const CWebContext&) = delete;

    // The web context of the views made from now on; nullptr when WebKit could not be set up.
    WebKitWebContext* Get();

    // Mounts the folder, writable, in the web processes' sandbox of the context and of every
    // context made after it; before the first web process starts.
    void AddWritableSandboxPath(const std::string& folder);

    // Clears every website data of the current context (cookies, storage, caches, the HSTS
    // store) and puts a new context in its place, with a session of its own that knows no
    // credential or connection of the old one. Views made before keep the old context until
    // they go, and it goes with the last of them.
    void Renew();

    // The web processes' watch, once the first context started it; nullptr before.
    CWebProcessWatch* Watch() { return m_pWatch.get(); }

private:
    // A new context, with its one reference for the caller.
    WebKitWebContext* NewWebContext();

    // Our reference to the current context.
    WebKitWebContext* m_pContext = nullptr;
    std::vector<std::string> m_sandboxPaths;
    std::unique_ptr<CWebProcessWatch> m_pWatch;
};

}  // namespace wayfend
