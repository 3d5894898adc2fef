/*
 * Binds gettext to the catalogues beside the running executable and fills numbered places in text
 * patterns. SetUpTranslations takes its folder from OwnLocaleFolder and must run before texts are
 * looked up, or they stay in English. FormatText depends on neither.
 */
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
    // The slash is kept for the name added below; an unreadable link gives "./locale".
    folder = slash == std::string::npos ? std::string("./") : folder.substr(0, slash + 1);
    return folder + "locale";
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next == '%') {
            text += '%';
            ++i;
        } else if (pattern[i] == '%' && next >= '1' && next <= '9'
            && static_cast<std::size_t>(next - '1') < values.size()) {
            // Inserted values are not scanned again, so a "%1" inside one stays. With two values,
            // "%3" is copied as written.
            text += *(values.begin() + (next - '1'));
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

void SetUpTranslations(LocaleScope scope)
{
    if (scope == LocaleScope::Everything) {
        std::setlocale(LC_ALL, "");
    } else {
        // The categories not set here, such as numbers and sorting, stay as they were.
        std::setlocale(LC_CTYPE, "");
        std::setlocale(LC_MESSAGES, "");
    }
    const std::string folder = OwnLocaleFolder();
    bindtextdomain(kTextDomain, folder.c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    textdomain(kTextDomain);
}

}  // namespace wayfend
