// wayfendctl settings: dump, get, set and import of a scrambled settings file, all through
// the settings store itself, so the tool reads and refuses exactly what the program would.
#include "cli/CliCommon.h"
#include "core/support/Translation.h"

#include "core/admin/AdminMode.h"
#include "core/admin/AdminPassword.h"
#include "core/settings/Scrambler.h"
#include "core/settings/SettingsStore.h"
#include "core/support/FileUtils.h"

#include <iostream>

namespace wayfend::cli {

namespace {

// Loads a settings file that can be read; says why when it cannot (a file cut inside a line is
// unreadable too). A readable file without a valid line loads as no setting at all.
bool LoadExisting(CSettingsStore& store, const std::string& path)
{
    store.Load(path);
    if (!store.ReadProblem().empty()) {
        FailToRead(N_("settings file"), path, store.ReadProblem());
        return false;
    }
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
    // A missing key is a negative answer, unless a default stands in for it.
    SettingRecord record;
    if (!defaultValue && store.Get(args[1], args[2], std::nullopt, record) < 0) {
        std::cerr << "wayfendctl: " << FormatText(_("no setting %1 %2 in %3"), {args[1], args[2], args[0]}) << "\n";
        return kExitNegative;
    }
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
    const std::string& value = args[3];
    // The administrator password is kept as its hash only; a hash made elsewhere may be copied
    // in, and an empty value removes the password.
    if (CSettingsStore::MakeKey(args[1], args[2]) == CSettingsStore::MakeKey("Setup", "Magic") && !value.empty()
        && !IsPasswordHash(value))
        return Fail(FormatText(
            _("the administrator password is never stored in the clear; \"wayfendctl password %1\" asks for it and "
              "stores its hash"),
            {args[0]}));
    if (HoldsTabOrLineBreak(args[1]) || HoldsTabOrLineBreak(args[2]) || HoldsTabOrLineBreak(value)) {
        std::cerr << "wayfendctl: "
                  << _("the settings store refused the write (a setting cannot contain a tab or a line break)") << "\n";
        return kExitNegative;
    }
    // The store writes the setting into the file as it is when the write holds its lock: an
    // edit another program made since this load stays.
    CSettingsStore store;
    if (!LoadExisting(store, args[0]))
        return kExitUsage;
    if (!store.IsLoaded()) {
        std::cerr << "wayfendctl: " << _("the settings store refused the write (the file holds no valid setting)")
                  << "\n";
        return kExitNegative;
    }
    if (store.PutString(args[1], args[2], value) == 1)
        return kExitSuccess;
    return FailToWrite(args[0], store.LastSaveProblem().detail);
}

// An imported plain administrator password ("Magic" of section "Setup") is stored as its hash,
// as "wayfendctl password" would store it and with the same rules for it; a hash or an empty
// value stays as it is. False, with the reason said and nothing to write, for a password that a
// password entry could never take or that could not be hashed.
bool HashPlainMagic(CSettingsStore& store)
{
    SettingRecord magic;
    if (store.Get("Setup", "Magic", std::nullopt, magic) < 0 || magic.value.empty() || IsPasswordHash(magic.value))
        return true;
    if (std::optional<std::string> problem = NewPasswordProblem(magic.value)) {
        Fail(FormatText(_("the administrator password (Setup Magic) is refused: %1; nothing was written"), {*problem}));
        return false;
    }
    std::optional<std::string> hash = HashAdminPassword(magic.value);
    if (!hash) {
        Fail(_("the administrator password could not be hashed; nothing was written"));
        return false;
    }
    // The store writes to memory only through its lines: the table is read again with the hash
    // in the password's place, every other record as it was.
    CSettingsStore hashed;
    const std::string magicKey = CSettingsStore::MakeKey("Setup", "Magic");
    for (const auto& [composite, record] : store.Table())
        hashed.ParseLine(record.section + '\t' + record.key + '\t' + (composite == magicKey ? *hash : record.value));
    store = std::move(hashed);
    return true;
}

int Import(const Args& args)
{
    if (args.size() != 2)
        return Fail("usage: settings import PLAIN FILE");
    FileRead plain = ReadPlainInput(args[0]);
    if (!plain.bytes)
        return FailToRead(N_("plain settings"), args[0], plain.error);
    CSettingsStore store;
    int taken = 0;
    int skipped = 0;
    ForEachLine(*plain.bytes, [&](std::string_view line) { (store.ParseLine(line) ? taken : skipped)++; });
    if (!HashPlainMagic(store))
        return kExitUsage;
    if (store.Save(args[1], /*reload=*/false) != 1)
        return FailToWrite(args[1], store.LastSaveProblem().detail);
    std::cerr << "wayfendctl: " << FormatText(_("%1 lines taken, %2 skipped"), {std::to_string(taken), std::to_string(skipped)})
              << "\n";
    return kExitSuccess;
}

}  // namespace

int RunSettings(Args args)
{
    if (args.empty())
        return Fail("usage: settings dump|get|set|import|keys ...");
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
    if (verb == "keys")
        return ListSettingKeys(args);
    return Fail(FormatText(_("unknown settings command: %1"), {verb}));
}

}  // namespace wayfend::cli
