// The texts shown to people in the user's language, through gettext. The English texts are the
// message ids: a text in a table is marked N_() where it is defined and translated with _()
// where it is shown; a text written where it is shown is wrapped in _() there. The catalogues
// are in the program folder's "locale" folder (locale/<language>/LC_MESSAGES/wayfend.mo), so a
// program folder copied elsewhere keeps its languages.
//
// Never translated: settings keys, file contents, the log, and every output meant for scripts.
// Include this header in source files only: its _() would clash with names such as GoogleMock's
// `_` in a test that includes a header.
#pragma once

#include "core/support/TextMark.h"

#include <glib/gi18n.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace wayfend {

inline constexpr const char* kTextDomain = "wayfend";

// What of the user's locale the program takes on.
enum class LocaleScope {
    // Everything, as the window toolkit takes it: the window program.
    Everything,
    // Only the language of messages and the character set: a tool whose output scripts read,
    // which must sort and write numbers alike whatever the locale.
    MessagesOnly,
};

// Takes the user's locale and binds the program's catalogues in the folder of the running
// program file. LANGUAGE=C (or a C locale) gives the English texts.
void SetUpTranslations(LocaleScope scope);

// The pattern with %1 ... %9 replaced by the values, in the order the pattern names them: a
// translation may put the values where its language wants them. "%%" is one "%"; any other "%"
// stays as it is.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values);

// The folder of the catalogues beside the running program file ("<program folder>locale").
std::string OwnLocaleFolder();

}  // namespace wayfend
