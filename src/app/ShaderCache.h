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

// Points Mesa's shader cache into the program's cache folder, unless the environment already
// chose a folder or the account may not make that folder. Changes the environment, so it runs
// before any thread of the toolkit does; makes nothing on disk, as a program file that start-up
// refuses must leave nothing behind. The folder to create and to mount in the web processes'
// sandbox (AddWritableSandboxPath); nothing when there is none.
std::optional<std::string> PrepareShaderCache();

// Makes the folder that PrepareShaderCache chose, once the program may write to disk; false
// when it could not be made.
bool CreateShaderCacheFolder(const std::string& folder);

}  // namespace wayfend
