// wayfendctl settings: dump, get, set and import of a scrambled settings file, all through
// the settings store itself, so the tool reads and refuses exactly what the program would.
#include "CliCommon.h"

#include "settings/Scrambler.h"
#include "settings/SettingsStore.h"
#include "support/FileUtils.h"

#include <iostream>

namespace wayfend::cli {

namespace {

bool LoadExisting(CSettingsStore& store, const std::string& path)
{
    if (!FileExists(path)) {
        Fail("cannot read settings file " + path);
        return false;
    }
    store.Load(path);
    return true;
}

int Dump(const Args& args)
{
    if (args.size() != 1)
        return Fail("usage: settings dump FILE");
    CSettingsStore store;
    if (!LoadExisting(store, args[0]))
        return kExitUsage;
    for (const auto& [composite, record] : store.Table())
        std::cout << record.section << '\t' << record.key << '\t' << record.value << '\n';
    return kExitSuccess;
}

int Get(Args args)
{
    bool missing = false;
    std::optional<std::string> defaultValue = TakeOption(args, "--default", missing);
    bool asInt = TakeFlag(args, "--int");
    if (missing || args.size() != 3)
        return Fail("usage: settings get FILE SECTION KEY [--default TEXT] [--int]");
    CSettingsStore store;
    if (!LoadExisting(store, args[0]))
        return kExitUsage;
    if (asInt)
        std::cout << store.GetInt(args[1], args[2], ParseSettingInt(defaultValue.value_or("0"))) << '\n';
    else
        std::cout << store.GetString(args[1], args[2], defaultValue) << '\n';
    return kExitSuccess;
}

int Set(const Args& args)
{
    if (args.size() != 4)
        return Fail("usage: settings set FILE SECTION KEY VALUE");
    CSettingsStore store;
    if (!LoadExisting(store, args[0]))
        return kExitUsage;
    if (store.PutString(args[1], args[2], args[3]) == 1)
        return kExitSuccess;
    std::cerr << "wayfendctl: the settings store refused the write"
              << (store.IsLoaded() ? " (the file could not be written)" : " (the file holds no valid setting)") << "\n";
    return kExitNegative;
}

int Import(const Args& args)
{
    if (args.size() != 2)
        return Fail("usage: settings import PLAIN FILE");
    std::optional<std::string> plain = ReadWholeFile(args[0]);
    if (!plain)
        return Fail("cannot read " + args[0]);
    CSettingsStore store;
    int taken = 0;
    int skipped = 0;
    ForEachLine(*plain, [&](std::string_view line) { (store.ParseLine(line) ? taken : skipped)++; });
    if (store.Save(args[1], /*reload=*/false) != 1)
        return Fail("cannot write " + args[1]);
    std::cerr << "wayfendctl: " << taken << " lines taken, " << skipped << " skipped\n";
    return kExitSuccess;
}

}  // namespace

int RunSettings(Args args)
{
    if (args.empty())
        return Fail("usage: settings dump|get|set|import ...");
    std::string verb = args.front();
    args.erase(args.begin());
    if (verb == "dump")
        return Dump(args);
    if (verb == "get")
        return Get(std::move(args));
    if (verb == "set")
        return Set(args);
    if (verb == "import")
        return Import(args);
    return Fail("unknown settings command: " + verb);
}

}  // namespace wayfend::cli
