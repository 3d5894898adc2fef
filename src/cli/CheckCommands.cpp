// wayfendctl check / key: asks URL admission about URLs, with the settings and sites list of a
// program folder or with one sites list file, exactly as the browser would ask (without sound).
#include "CliCommon.h"

#include "settings/AppSettings.h"
#include "settings/SettingsAccess.h"
#include "settings/SettingsStore.h"
#include "sites/Admission.h"
#include "sites/SitesList.h"
#include "support/FileUtils.h"

#include <iostream>

namespace wayfend::cli {

namespace {

constexpr const char* kCheckUsage =
    "usage: check [--program-folder DIR | --sites FILE] [--admin] [--no-file-urls] URL...";
constexpr const char* kResourceFolderName = "1033";
constexpr const char* kSettingsFileName = "Wayfend.ini";
constexpr const char* kNoKey = "-";
// The tool never plays the reject sound.
constexpr int kNoSound = 0;

// The settings of a program folder, loaded in the order start-up loads them. The store must
// outlive every read of the settings, so the caller owns it.
bool LoadProgramFolderSettings(const std::string& programFolder, CSettingsStore& store)
{
    SetProgramFolder(programFolder);
    SetResourceFolder(GetProgramPath(kResourceFolderName));
    const std::string settingsPath = GetResourcePath(kSettingsFileName);
    if (!FileExists(settingsPath)) {
        Fail("cannot read settings file " + settingsPath);
        return false;
    }
    store.Load(settingsPath);
    SetSettingsStore(&store);
    LoadAppSettings();
    return true;
}

// Loads the sites list; false when its file cannot be read (a readable file without a valid
// line gives an empty list, which refuses everything).
bool LoadSitesList(const std::string& path, CSitesList& list)
{
    if (!FileExists(path) || !ReadWholeFile(path)) {
        Fail("cannot read sites list " + path);
        return false;
    }
    list.Load(path);
    return true;
}

}  // namespace

int RunCheck(Args args)
{
    bool missing = false;
    std::optional<std::string> programFolder = TakeOption(args, "--program-folder", missing);
    std::optional<std::string> sitesFile = TakeOption(args, "--sites", missing);
    const bool admin = TakeFlag(args, "--admin");
    const bool noFileUrls = TakeFlag(args, "--no-file-urls");
    if (missing || (programFolder && sitesFile) || args.empty())
        return Fail(kCheckUsage);
    for (const std::string& arg : args) {
        if (arg.starts_with("--"))
            return Fail("unknown option " + arg + "\n" + kCheckUsage);
    }

    CSettingsStore store;
    if (sitesFile) {
        // No settings store: every setting has its default, file URLs allowed among them.
        LoadAppSettings();
        AppSettings.sitesFilePath = *sitesFile;
    } else if (!LoadProgramFolderSettings(programFolder.value_or(GetProgramPath()), store)) {
        return kExitUsage;
    }
    if (noFileUrls)
        AppSettings.allowFileUrls = 0;

    CSitesList list;
    g_pSitesList = &list;
    if (!LoadSitesList(AppSettings.sitesFilePath, list)) {
        SetSettingsStore(nullptr);
        return kExitUsage;
    }
    g_bAdminMode = admin ? 1 : 0;

    int result = kExitSuccess;
    for (const std::string& url : args) {
        const bool allowed = IsUrlAllowed(url, kNoSound) == 1;
        const std::string key = NormalizeUrl(url).key;
        std::cout << (allowed ? "allowed" : "refused") << '\t' << (key.empty() ? kNoKey : key) << '\t' << url << '\n';
        if (!allowed)
            result = kExitNegative;
    }
    SetSettingsStore(nullptr);
    return result;
}

int RunKey(Args args)
{
    if (args.empty())
        return Fail("usage: key URL...");
    LoadAppSettings();
    for (const std::string& url : args)
        std::cout << NormalizeUrl(url).key << '\n';
    return kExitSuccess;
}

}  // namespace wayfend::cli
