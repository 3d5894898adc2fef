#include "core/support/Translation.h"

#include <glib.h>

#include <clocale>

namespace wayfend {

std::string OwnLocaleFolder()
{
    // The running program file's own folder, whatever program folder a tool is told to work on.
    g_autofree gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
    std::string folder = exe ? std::string(exe) : std::string();
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string("./") : folder.substr(0, slash + 1);
    return folder + "locale";
}

void SetUpTranslations(LocaleScope scope)
{
    if (scope == LocaleScope::Everything) {
        std::setlocale(LC_ALL, "");
    } else {
        std::setlocale(LC_CTYPE, "");
        std::setlocale(LC_MESSAGES, "");
    }
    const std::string folder = OwnLocaleFolder();
    bindtextdomain(kTextDomain, folder.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    textdomain(kTextDomain);
}

}  // namespace wayfend
