#include "tests/core/support/TestLocale.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <unistd.h>

#include <clocale>

namespace wayfend::test {

namespace {

bool Set(const std::string& name)
{
    return std::setlocale(LC_COLLATE, name.c_str()) && std::setlocale(LC_CTYPE, name.c_str());
}

// Builds the locale into the folder: first under a name of its own, then renamed into place, so
// that tests running side by side never see half a locale.
bool Build(const std::string& name, const std::string& folder)
{
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || g_mkdir_with_parents(folder.c_str(), 0755) != 0)
        return false;
    const std::string final = folder + "/" + name;
    if (g_file_test(final.c_str(), G_FILE_TEST_IS_DIR))
        return true;
    const std::string building = final + ".building-" + std::to_string(::getpid());
    const gchar* argv[] = {"localedef", "-i", nullptr, "-f", nullptr, building.c_str(), nullptr};
    const std::string language = name.substr(0, dot);
    const std::string charmap = name.substr(dot + 1);
    argv[2] = language.c_str();
    argv[4] = charmap.c_str();
    gint status = 0;
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr,
            static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
            nullptr, nullptr, nullptr, nullptr, &status, nullptr)
        || !g_spawn_check_wait_status(status, nullptr))
        return false;
    if (g_rename(building.c_str(), final.c_str()) != 0 && !g_file_test(final.c_str(), G_FILE_TEST_IS_DIR))
        return false;
    return true;
}

}  // namespace

bool UseLocale(const std::string& name)
{
    // The C locales are built into the C library. Any other is built into the folder before the
    // first lookup through LOCPATH: the C library remembers a locale it did not find there.
    if (name == "C" || name.rfind("C.", 0) == 0)
        return Set(name);
    const std::string folder = WAYFEND_TEST_LOCALES;
    if (Build(name, folder))
        g_setenv("LOCPATH", folder.c_str(), TRUE);
    return Set(name);
}

void UseCLocale()
{
    std::setlocale(LC_COLLATE, "C");
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace wayfend::test
