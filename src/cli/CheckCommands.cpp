// wayfendctl check / key: asks URL admission about URLs, with the settings and sites list of a
// program folder or with one sites list file, exactly as the browser would ask (without sound).
#include "cli/CliCommon.h"
#include "core/support/Translation.h"

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsAccess.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"

#include <iostream>

namespace wayfend::cli {

namespace {

constexpr const char* kCheckUsage =
    "usage: check [--program-folder DIR | --sites FILE] [--admin] [--no-file-urls] URL...";
constexpr const char* kNoKey = "-";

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
            return Fail(FormatText(_("unknown option %1"), {arg}) + "\n" + kCheckUsage);
    }

    CSettingsStore store;
    CSitesList list(AppSettings);
    if (!LoadAdmissionFiles(programFolder, sitesFile, store, list)) {
        SetSettingsStore(nullptr);
        return kExitUsage;
    }
    if (noFileUrls)
        AppSettings.allowFileUrls = 0;

    int result = kExitSuccess;
    for (const std::string& url : args) {
        const bool allowed = AdmitUrl({&list, admin, FileUrlsSetting(AppSettings)}, url) == UrlAdmission::Allowed;
        const std::string key = NormalizeUrl(url, FileUrlsSetting(AppSettings)).key;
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
        std::cout << NormalizeUrl(url, FileUrlsSetting(AppSettings)).key << '\n';
    return kExitSuccess;
}

}  // namespace wayfend::cli
