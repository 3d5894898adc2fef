// Shared pieces of wayfendctl's commands: exit codes, argument lists and error output.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wayfend::cli {

enum ExitCode : int {
    kExitSuccess = 0,
    kExitNegative = 1,  // the answer is no: a refused URL, a write the store refused
    kExitUsage = 2,     // bad usage or a file that cannot be read
};

using Args = std::vector<std::string>;

// Prints "wayfendctl: <text>" to standard error and returns kExitUsage.
int Fail(const std::string& text);

// Reads a whole file as bytes; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Reads standard input to its end, as bytes.
std::string ReadStandardInput();

// Takes "--name VALUE" out of args; nothing when absent. Sets `missing` when the value is.
std::optional<std::string> TakeOption(Args& args, const std::string& name, bool& missing);
// Takes "--name" out of args; true when it was there.
bool TakeFlag(Args& args, const std::string& name);

// One command family: its name, a usage text and its entry point.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(Args args);
};

int RunScramble(Args args);
int RunUnscramble(Args args);
int RunSettings(Args args);
int RunSites(Args args);
int RunCheck(Args args);
int RunKey(Args args);

}  // namespace wayfend::cli
