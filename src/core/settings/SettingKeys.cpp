/*
 * Holds a constant table that describes the settings keys, and hands it out as a read-only view
 * together with a text for each value type. It neither reads nor writes the settings file. The
 * defaults here are descriptions only: the settings store never looks at this table and falls back
 * on the default its caller passes, so a default changed in one place must be changed in the other
 * too.
 */
#include "core/settings/SettingKeys.h"

namespace wayfend {

namespace {

// Row order is what a caller of KnownSettingKeys sees. Defaults are text even for numbers and
// flags, as in "1". The RequiredFiles key is a label for a series of keys, so looking it up as it
// stands finds none of them.
constexpr SettingKey kKeys[] = {
    {"Setup", "Magic", SettingType::Text, "",
        "the administrator password's Argon2id hash (set it with wayfendctl password); empty or absent: no password "
        "is set yet, and the first entry into administrator mode asks for one"},
    {"Setup", "SitesFile", SettingType::Text, "wayfend.wfd",
        "the sites list file; a name without \"/\" lies in the resource folder 1033"},
    {"Setup", "Welcome", SettingType::Text, "",
        "the start page: a web address, a file name in 1033/html or a path; empty: the welcome page welcome.htm"},
    {"Setup", "AllowPrint", SettingType::Flag, "1", "users may print pages"},
    {"Setup", "AllowMailTo", SettingType::Flag, "0", "e-mail links (\"mailto:\") may be followed"},
    {"Setup", "AllowFileUrls", SettingType::Flag, "1", "local files may be shown (their folder is their host key)"},
    {"Setup", "PlayUrlRejectSound", SettingType::Flag, "1", "a refused link plays the reject sound"},
    {"Setup", "AllowJavaGoogleUrls", SettingType::Flag, "0",
        "listed addresses that contain \"java\" or \"google\" are judged by the list like any other; 0: they are "
        "refused as a popup or a search engine, listed or not"},
    {"Setup", "IdleResetMinutes", SettingType::Integer, "0",
        "minutes without keyboard or mouse input (0 to 1440) before the program starts afresh for the next "
        "visitor; 0: never; absent in the kiosk session: 5"},
    {"Setup", "PlaySounds", SettingType::Flag, "1", "0: no sound is played at all"},
    {"Setup", "Name", SettingType::Text, "Wayfend", "the name at the head of the window caption"},
    {"Setup", "DebugView", SettingType::Integer, "0",
        "5813 turns debug mode on: the log file in LogDir, the Debug menu and the Debug item of the tree"},
    {"Setup", "DebugStartup", SettingType::Integer, "0", "not 0: start-up writes a trace of its steps"},
    {"Setup", "LogDir", SettingType::Text, "", "the log folder in debug mode; empty: the program folder's Temp"},
    {"Setup", "LogPrefix", SettingType::Text, "WFD", "the first part of a log file's name"},
    {"Setup", "DisplayImagesInTree", SettingType::Flag, "0", "the sites tree shows its items' images"},
    {"Setup", "ResourcePath", SettingType::Text, "", "has no effect: the program always takes the resource folder 1033 beside it"},
    {"RequiredFiles", "File01, File02, ...", SettingType::Text, "",
        "files of the resource folder that must be there for the program to start; the list ends at the first "
        "missing or empty key"},
};

}  // namespace

std::span<const SettingKey> KnownSettingKeys()
{
    // The span takes its length from the array, so a new row needs no count changed; the array has
    // static storage, so the view stays valid after the return.
    return kKeys;
}

std::string_view SettingTypeName(SettingType type)
{
    switch (type) {
    case SettingType::Text: return "text";
    case SettingType::Integer: return "integer";
    case SettingType::Flag: return "flag (0 or 1)";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast; without it the
    // function would end without a result.
    return "text";
}

}  // namespace wayfend
