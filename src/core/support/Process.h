// Starting other programs: the one way the program runs a tool (the share tool, the desktop's
// network settings, a command line of the settings). Always an argument vector, never a shell;
// a program name without a slash is looked up on PATH; standard input is empty.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wayfend {

struct ProcessOptions {
    // The C locale, for a tool whose messages are read back.
    bool cLocale = false;
    // Standard output and standard error kept in the result instead of passed on.
    bool captureOutput = false;
};

struct ProcessResult {
    bool started = false;
    // The exit status, or 128 plus the signal's number when a signal ended it, as a shell says.
    int exitStatus = 0;
    std::string out;
    std::string err;
};

// Runs the program and waits until it ends.
ProcessResult RunProcess(const std::vector<std::string>& command, const ProcessOptions& options = {});

// Starts the program and returns at once; true when it started. The process is reaped from the
// main loop when it ends, so it never lingers as a zombie, and then `onExit` (when given) hears
// its exit status.
bool StartProcess(const std::vector<std::string>& command, std::function<void(int exitStatus)> onExit = {});

}  // namespace wayfend
