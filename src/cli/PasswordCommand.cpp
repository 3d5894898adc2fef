// wayfendctl password: sets the administrator password of a settings file without the GUI, for
// a program folder that only root may write. The password is read from a prompt that does not
// echo it (or from standard input when that is not a terminal) and only its Argon2id hash is
// written; it never appears on a command line, where other users could read it.
#include "cli/CliCommon.h"
#include "core/support/Translation.h"

#include "core/admin/AdminMode.h"
#include "core/admin/AdminPassword.h"
#include "core/settings/SettingsStore.h"
#include "core/support/FileUtils.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

namespace wayfend::cli {

namespace {

// The terminal's settings while echo is off, for a signal to put them back.
struct termios g_savedTerminal;
volatile std::sig_atomic_t g_bEchoOff = 0;

extern "C" void RestoreEchoAndExit(int signal)
{
    if (g_bEchoOff)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    ::_exit(128 + signal);
}

// Echo is off while it lives; the terminal is put back however the prompt ends.
class CEchoOff {
public:
    CEchoOff()
    {
        if (::tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
            return;
        struct sigaction action = {};
        action.sa_handler = RestoreEchoAndExit;
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            ::sigaction(signal, &action, nullptr);
        struct termios quiet = g_savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0)
            g_bEchoOff = 1;
    }
    ~CEchoOff()
    {
        if (g_bEchoOff)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        g_bEchoOff = 0;
    }
    CEchoOff(const CEchoOff&) = delete;
    CEchoOff& operator=(const CEchoOff&) = delete;
};

// One line of standard input without its line end; nothing at the end of the input.
std::optional<std::string> ReadLine()
{
    std::string line;
    if (!std::getline(std::cin, line) && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::optional<std::string> Prompt(const char* question)
{
    std::cerr << question << std::flush;
    std::optional<std::string> line;
    {
        CEchoOff echoOff;
        line = ReadLine();
    }
    std::cerr << "\n";
    return line;
}

// Wipes a text that held a password before it is freed.
void Wipe(std::string& text)
{
    if (!text.empty())
        sodium_memzero(text.data(), text.size());
    text.clear();
}

// The new password: asked twice at a terminal, else the first line of standard input.
std::optional<std::string> ReadNewPassword()
{
    if (!::isatty(STDIN_FILENO)) {
        std::optional<std::string> line = ReadLine();
        if (!line)
            Fail(_("no password on standard input"));
        return line;
    }
    std::optional<std::string> first = Prompt(_("New password: "));
    std::optional<std::string> second = first ? Prompt(_("Confirm new password: ")) : std::nullopt;
    if (!first || !second) {
        Fail(_("no password entered"));
        return std::nullopt;
    }
    const bool same = *first == *second;
    Wipe(*second);
    if (!same) {
        Wipe(*first);
        Fail(_("the new password entries do not match"));
        return std::nullopt;
    }
    return first;
}

}  // namespace

int RunPassword(Args args)
{
    if (args.size() != 1)
        return Fail("usage: password FILE");
    const std::string& path = args[0];
    // The file is checked before the password is asked for, so nobody types it in vain. The
    // file is not held meanwhile: the password goes into the file as it is once it has been
    // typed, under its lock, so an edit made during the prompt stays.
    CSettingsStore store;
    if (store.Load(path) != 1 && !store.ReadProblem().empty())
        return FailToRead(N_("settings file"), path, store.ReadProblem());
    if (!store.IsLoaded()) {
        std::cerr << "wayfendctl: " << FormatText(_("%1 holds no valid setting; nothing was written"), {path}) << "\n";
        return kExitNegative;
    }

    std::optional<std::string> password = ReadNewPassword();
    if (!password)
        return kExitUsage;
    if (std::optional<std::string> problem = NewPasswordProblem(*password)) {
        Wipe(*password);
        return Fail(*problem);
    }
    std::optional<std::string> hash = HashAdminPassword(*password);
    Wipe(*password);
    if (!hash) {
        std::cerr << "wayfendctl: " << _("the password could not be hashed; nothing was written") << "\n";
        return kExitNegative;
    }
    // A write that failed is a negative answer, as for settings set.
    if (store.PutString("Setup", "Magic", *hash) != 1)
        return FailToWrite(path, store.LastSaveProblem().detail);
    std::cerr << "wayfendctl: " << FormatText(_("the administrator password of %1 is set"), {path}) << "\n";
    return kExitSuccess;
}

}  // namespace wayfend::cli
