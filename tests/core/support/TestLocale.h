// A locale for tests that sort as a language does. Debian builds few locales by default, so the
// tests build the ones they need from the sources of the package "locales" (localedef) into a
// folder of the build tree, found through LOCPATH; no root is needed.
#pragma once

#include <string>

namespace wayfend::test {

// Sets LC_COLLATE and LC_CTYPE to the locale ("fr_FR.UTF-8"), built the first time; false when
// it can be neither built nor found (the test then skips).
bool UseLocale(const std::string& name);

// Back to the C locale, as a test program starts.
void UseCLocale();

}  // namespace wayfend::test
