// wayfendctl settings keys: every key of the settings file that the program reads, with its
// type, its default and its meaning, one key a line, tab-separated.
#include "cli/CliCommon.h"

#include "core/settings/SettingKeys.h"

#include <iostream>

namespace wayfend::cli {

int ListSettingKeys(const Args& args)
{
    if (!args.empty())
        return Fail("usage: settings keys");
    for (const SettingKey& key : KnownSettingKeys()) {
        std::cout << key.section << '\t' << key.key << '\t' << SettingTypeName(key.type) << '\t'
                  << (key.defaultValue.empty() ? "(empty)" : key.defaultValue) << '\t' << key.meaning << '\n';
    }
    return kExitSuccess;
}

}  // namespace wayfend::cli
