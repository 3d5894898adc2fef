/*
 * Passes each setting operation on to the registered store through one shared pointer, which every
 * call tests first, so that callers need no store of their own.
 */
#include "core/settings/SettingsAccess.h"

#include "core/settings/SettingsStore.h"

namespace wayfend {

namespace {
// Not owned: nothing here deletes the store, so it must be unregistered with null before it is
// destroyed.
CSettingsStore* g_pSettingsStore = nullptr;
}

void SetSettingsStore(CSettingsStore* store)
{
    g_pSettingsStore = store;
}

int GetSettingInt(std::string_view section, std::string_view key, int defaultValue)
{
    // The default covers an absent key or store only: a stored "abc" is parsed to 0.
    return g_pSettingsStore ? g_pSettingsStore->GetInt(section, key, defaultValue) : defaultValue;
}

int PutSettingInt(std::string_view section, std::string_view key, int number)
{
    return g_pSettingsStore ? g_pSettingsStore->PutInt(section, key, number) : 0;
}

std::string GetSettingString(std::string_view section, std::string_view key,
    std::optional<std::string_view> defaultValue)
{
    if (g_pSettingsStore)
        return g_pSettingsStore->GetString(section, key, defaultValue);
    return defaultValue ? std::string(*defaultValue) : std::string();
}

int PutSettingString(std::string_view section, std::string_view key, std::string_view text)
{
    return g_pSettingsStore ? g_pSettingsStore->PutString(section, key, text) : 0;
}

SaveProblem LastSettingsSaveProblem()
{
    return g_pSettingsStore ? g_pSettingsStore->LastSaveProblem() : SaveProblem();
}

}  // namespace wayfend
