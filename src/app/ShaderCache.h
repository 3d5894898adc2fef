// The graphics shader cache of the program and its web processes. Mesa keeps compiled shaders
// under the home directory of the account as the password database names it, whatever HOME
// says; the web processes' sandbox mounts the user's cache folder by HOME. Under any other HOME
// (a kiosk account's temporary home, a test's folder) the sandboxed web process found no cache
// and compiled its shaders again at every start. The cache lives in the program's own cache
// folder instead, which the sandbox is told to mount.
#pragma once

#include <optional>
#include <string>

namespace wayfend {

// Creates the program's cache folder and points Mesa's shader cache into it, unless the
// environment already chose a folder. Changes the environment, so it runs before any thread of
// the toolkit does. The folder the web processes need mounted (AddWritableSandboxPath); nothing
// when there is none.
std::optional<std::string> PrepareShaderCache();

}  // namespace wayfend
