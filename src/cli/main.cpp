// wayfendctl: the administrator's command-line tool for Wayfend's scrambled files.
#include "cli/CliCommon.h"

#include "core/support/Translation.h"
#include "core/support/VersionInfo.h"

#include <cstring>
#include <iostream>

using namespace wayfend::cli;

namespace {

// The command families; each new family adds one row.
const Command kCommands[] = {
    {"scramble", N_("scramble < PLAIN > SCRAMBLED        scramble standard input byte for byte"), RunScramble},
    {"unscramble", N_("unscramble < SCRAMBLED > PLAIN      unscramble standard input byte for byte"), RunUnscramble},
    {"settings", N_("settings dump FILE                  every setting: section, key, value (tab-separated)\n"
                 "  settings get FILE SECTION KEY [--default TEXT] [--int]\n"
                 "  settings set FILE SECTION KEY VALUE\n"
                 "  settings import PLAIN FILE          a new settings file from plain tab-separated text\n"
                 "  settings keys                       every key the program reads: section, key, type, default,\n"
                 "                                      meaning (tab-separated)"),
        RunSettings},
    {"password", N_("password FILE                       set the administrator password: asked for without echo\n"
                 "                                      (or read from standard input), stored as its hash"),
        RunPassword},
    {"sites", N_("sites list FILE                     every website: id, group, title, url (tab-separated)\n"
              "  sites export FILE                   the file's lines, plain, one per line\n"
              "  sites import PLAIN FILE             a new sites list file from plain group-tab-title-tab-url text"),
        RunSites},
    {"check", N_("check [--program-folder DIR | --sites FILE] [--admin] [--no-file-urls] URL...\n"
              "                                      per URL: allowed or refused, its key, the URL (tab-separated)"),
        RunCheck},
    {"key", N_("key URL...                          the host key of each URL (an empty line for none)"), RunKey},
    {"explain", N_("explain [--program-folder DIR | --sites FILE] [--admin] [--location URL] [--count N]\n"
                "          [--allow-mailto] [--no-print] [--allow-java-google] [--html-view [--home PAGE]]\n"
                "          [--porcelain] URL\n"
                "                                      what the navigation guard decides, by which rule and why,\n"
                "                                      and what would admit it (--porcelain: one fact a line)"),
        RunExplain},
};

// The caller picks the stream: standard output when help was asked for, standard error when the
// usage accompanies a mistake, so that piped output stays free of it.
void PrintUsage(std::ostream& out)
{
    // The table only marks its texts with N_(); they are translated by _() here, when printed,
    // which is why SetUpTranslations has to run first. The two spaces put before each entry indent
    // its first line only, so the further lines of a longer usage text carry their own indent.
    out << _("usage: wayfendctl COMMAND [ARGS...]\n       wayfendctl --help | --version\n\n");
    for (const Command& command : kCommands)
        out << "  " << _(command.usage) << "\n";
    out << _("\nExit codes: 0 success, 1 a negative answer, 2 bad usage or an unreadable file.\n");
}

}  // namespace

// Translations are set up before anything is printed, then the first argument selects either a
// built-in option or a row of kCommands. The exit code of the chosen command becomes that of the
// process.
int main(int argc, char** argv)
{
    // Messages in the user's language; what scripts read (sorting, numbers) stays as in the C locale.
    wayfend::SetUpTranslations(wayfend::LocaleScope::MessagesOnly);
    // This check has to come before the comparisons below, which read argv[1] as a string; without
    // an argument it is a null pointer.
    if (argc < 2) {
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    // The built-in words are compared before the table, so a command row named "help" would never
    // be reached.
    if (std::strcmp(argv[1], "--version") == 0) {
        std::cout << "wayfendctl " << wayfend::OwnProductVersionText() << "\n";
        return kExitSuccess;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "help") == 0) {
        PrintUsage(std::cout);
        return kExitSuccess;
    }
    // Names must match exactly, case included, and the first matching row wins. The command gets
    // only what follows its name: "wayfendctl settings dump FILE" has argc 4 and passes {"dump",
    // "FILE"}, while "wayfendctl scramble" passes an empty list.
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0)
            return command.run(Args(argv + 2, argv + argc));
    }
    // The unknown word is named before the usage, and both go to standard error, so a script
    // capturing standard output gets nothing from a mistyped command.
    std::cerr << "wayfendctl: " << wayfend::FormatText(_("unknown command: %1"), {argv[1]}) << "\n";
    PrintUsage(std::cerr);
    return kExitUsage;
}
