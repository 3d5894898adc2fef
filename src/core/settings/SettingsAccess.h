// The program's four setting operations. They reach the one settings store that start-up
// registers; before it is registered and after shut-down has removed it, reads give their
// defaults and writes fail.
#pragma once

#include "core/support/FileSave.h"

#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

class CSettingsStore;

void SetSettingsStore(CSettingsStore* store);

int GetSettingInt(std::string_view section, std::string_view key, int defaultValue);
int PutSettingInt(std::string_view section, std::string_view key, int number);
std::string GetSettingString(std::string_view section, std::string_view key,
    std::optional<std::string_view> defaultValue = std::nullopt);
int PutSettingString(std::string_view section, std::string_view key, std::string_view text);
// Why the last write of a setting that failed did (nothing when no store is registered).
SaveProblem LastSettingsSaveProblem();

}  // namespace wayfend
