#include "CliCommon.h"

#include "settings/AppSettings.h"
#include "settings/SettingsAccess.h"
#include "settings/SettingsStore.h"
#include "sites/SitesList.h"
#include "support/FileUtils.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace wayfend::cli {

int Fail(const std::string& text)
{
    std::cerr << "wayfendctl: " << text << "\n";
    return kExitUsage;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return bytes.str();
}

std::string ReadStandardInput()
{
    std::ostringstream bytes;
    bytes << std::cin.rdbuf();
    return bytes.str();
}

std::optional<std::string> TakeOption(Args& args, const std::string& name, bool& missing)
{
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end())
        return std::nullopt;
    if (std::next(it) == args.end()) {
        missing = true;
        args.erase(it);
        return std::nullopt;
    }
    std::string value = *std::next(it);
    args.erase(it, std::next(it, 2));
    return value;
}

bool TakeFlag(Args& args, const std::string& name)
{
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end())
        return false;
    args.erase(it);
    return true;
}

namespace {
constexpr const char* kResourceFolderName = "1033";
constexpr const char* kSettingsFileName = "Wayfend.ini";
}  // namespace

bool LoadAdmissionFiles(const std::optional<std::string>& programFolder,
    const std::optional<std::string>& sitesFile, CSettingsStore& store, CSitesList& list)
{
    if (sitesFile) {
        // No settings store: every setting has its default.
        LoadAppSettings();
        AppSettings.sitesFilePath = *sitesFile;
    } else {
        SetProgramFolder(programFolder.value_or(GetProgramPath()));
        SetResourceFolder(GetProgramPath(kResourceFolderName));
        const std::string settingsPath = GetResourcePath(kSettingsFileName);
        if (!FileExists(settingsPath)) {
            Fail("cannot read settings file " + settingsPath);
            return false;
        }
        store.Load(settingsPath);
        SetSettingsStore(&store);
        LoadAppSettings();
    }
    g_pSitesList = &list;
    // A readable file without a valid line gives an empty list, which refuses everything.
    if (!FileExists(AppSettings.sitesFilePath) || !ReadWholeFile(AppSettings.sitesFilePath)) {
        Fail("cannot read sites list " + AppSettings.sitesFilePath);
        return false;
    }
    list.Load(AppSettings.sitesFilePath);
    return true;
}

}  // namespace wayfend::cli
