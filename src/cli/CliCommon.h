// Shared pieces of wayfendctl's commands: exit codes, argument lists and error output.
#pragma once

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"
#include "core/support/FileUtils.h"

#include <optional>
#include <string>
#include <vector>

namespace wayfend::cli {

enum ExitCode : int {
    kExitSuccess = 0,
    kExitNegative = 1,  // the answer is no: a refused URL, a write that failed
    kExitUsage = 2,     // bad usage or a file that cannot be read
};

using Args = std::vector<std::string>;

// Prints "wayfendctl: <text>" to standard error and returns kExitUsage.
int Fail(const std::string& text);

// Prints "wayfendctl: cannot read <what> <path>: <reason>" and returns kExitUsage.
int FailToRead(const std::string& what, const std::string& path, const std::string& reason);

// Prints "wayfendctl: cannot write <path>: <reason>" for a save that failed (what the path is
// when it is no regular file, else the reason given) and returns kExitNegative: a failed write
// is a negative answer.
int FailToWrite(const std::string& path, const std::string& reason);

// Reads a whole plain input as bytes: a file, or a pipe such as a shell's process substitution
// (which is read to its end). A folder or an unreadable file gives nothing and the reason.
FileRead ReadPlainInput(const std::string& path);
// Reads standard input to its end, as bytes.
std::string ReadStandardInput();

// Takes "--name VALUE" out of args; nothing when absent. Sets `missing` when the value is.
std::optional<std::string> TakeOption(Args& args, const std::string& name, bool& missing);
// Takes "--name" out of args; true when it was there.
bool TakeFlag(Args& args, const std::string& name);

// What URL admission reads, as the browser reads it: the folders of the program, its settings
// store, the settings read from it and the sites list they name, whose host index follows them.
struct AdmissionFiles {
    ProgramFolders folders;
    CSettingsStore store;
    CAppSettings settings;
    CSitesList list{settings};
};

// Loads what URL admission reads, as the browser loads it: the settings file of the program
// folder (the tool's own when none is given) and the sites list it names, or one sites list
// file with every setting at its default (the store then stays empty, and the tool's own folder's
// "tools" stands in for the resource folder). Prints the error and returns false when a file
// cannot be read.
bool LoadAdmissionFiles(const std::optional<std::string>& programFolder,
    const std::optional<std::string>& sitesFile, AdmissionFiles& files);

// One command family: its name, a usage text and its entry point.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(Args args);
};

int RunScramble(Args args);
int RunUnscramble(Args args);
int RunSettings(Args args);
int RunPassword(Args args);
int RunSites(Args args);
int RunCheck(Args args);
int RunKey(Args args);
int RunExplain(Args args);

// settings keys: the keys the program reads, with type, default and meaning.
int ListSettingKeys(const Args& args);

}  // namespace wayfend::cli
