// wayfendctl check / key: asks URL admission about URLs, with the settings and sites list of a
// program folder or with one sites list file, exactly as the browser would ask (without sound).
#include "cli/CliCommon.h"
#include "core/support/Translation.h"

#include "core/settings/AppSettings.h"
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
    // Options have been taken out of args by now, so what remains should be URLs. Both ways of
    // naming a sites list at once are refused.
    if (missing || (programFolder && sitesFile) || args.empty())
        return Fail(kCheckUsage);
    // Whatever still starts with "--" is an unknown option or a repeated one. It is refused before
    // a file is read or a URL judged.
    for (const std::string& arg : args) {
        if (arg.starts_with("--"))
            return Fail(FormatText(_("unknown option %1"), {arg}) + "\n" + kCheckUsage);
    }

    AdmissionFiles files;
    if (!LoadAdmissionFiles(programFolder, sitesFile, files))
        return kExitUsage;
    // The flag can only switch local files off; without it the loaded setting stands.
    if (noFileUrls)
        files.settings.allowFileUrls = false;

    const FileUrls fileUrls = FileUrlsSetting(files.settings);
    int result = kExitSuccess;
    // A refusal does not stop the loop. With three URLs and the second refused, three lines are
    // printed and the exit code is 1.
    for (const std::string& url : args) {
        const bool allowed = AdmitUrl({&files.list, admin, fileUrls}, url) == UrlAdmission::Allowed;
        // The key is worked out for the output only; "-" keeps the middle column filled when there
        // is none.
        const std::string key = NormalizeUrl(url, fileUrls).key;
        std::cout << (allowed ? "allowed" : "refused") << '\t' << (key.empty() ? kNoKey : key) << '\t' << url << '\n';
        if (!allowed)
            result = kExitNegative;
    }
    return result;
}

int RunKey(Args args)
{
    if (args.empty())
        return Fail("usage: key URL...");
    // Every setting at its default.
    const FileUrls fileUrls = FileUrlsSetting(ReadAppSettings(CSettingsStore(), GetResourcePath()));
    // A URL without a key gives an empty line here, so output lines still match the arguments one
    // to one.
    for (const std::string& url : args)
        std::cout << NormalizeUrl(url, fileUrls).key << '\n';
    return kExitSuccess;
}

}  // namespace wayfend::cli
