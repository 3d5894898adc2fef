// Every key of the settings file that the program or wayfendctl reads or writes, with its type,
// its default and what it means, for the administrator who edits the file without the program
// (wayfendctl settings keys).
#pragma once

#include <span>
#include <string_view>

namespace wayfend {

enum class SettingType { Text, Integer, Flag };

struct SettingKey {
    std::string_view section;
    std::string_view key;
    SettingType type;
    std::string_view defaultValue;  // as the file would hold it; empty for none
    std::string_view meaning;
};

// The keys in the order an administrator meets them: the preferences first, then start-up's.
// Section "RequiredFiles" has one row for its numbered keys.
std::span<const SettingKey> KnownSettingKeys();

// "text", "integer" or "flag (0 or 1)".
std::string_view SettingTypeName(SettingType type);

}  // namespace wayfend
