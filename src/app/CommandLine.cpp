/*
 * Parses the options with GLib and either gives an exit status or lets the program start. Usage
 * errors and ignored files are reported on stderr, the version on stdout.
 */
#include "app/CommandLine.h"

#include "core/support/Translation.h"
#include "core/support/VersionInfo.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <iostream>

namespace wayfend {

namespace {

constexpr const char* kProgramName = "wayfend";

}  // namespace

std::optional<int> HandleCommandLine(int& argc, char**& argv)
{
    // A gboolean, not a bool: GLib writes a whole int through this pointer.
    gboolean showVersion = FALSE;
    g_auto(GStrv) files = nullptr;
    // The remaining-arguments entry collects the file names, which would otherwise stay in argv;
    // the empty entry ends the array.
    GOptionEntry entries[] = {
        {"version", 0, 0, G_OPTION_ARG_NONE, &showVersion, _("Show the program's version and exit"), nullptr},
        {G_OPTION_REMAINING, 0, 0, G_OPTION_ARG_FILENAME_ARRAY, &files, nullptr, nullptr},
        {},
    };
    g_autoptr(GOptionContext) context = g_option_context_new(nullptr);
    g_option_context_set_summary(context,
        _("A web browser that shows only the websites on its allowed list. The list and the settings\n"
          "are kept in the program folder; the administrator changes them inside the program."));
    // No translation domain is given, because the texts have already been through _().
    g_option_context_add_main_entries(context, entries, nullptr);
    // The toolkit's options (--display, --class...), without opening the display yet.
    g_option_context_add_group(context, gtk_get_option_group(/*open_default_display=*/FALSE));
    g_autoptr(GError) error = nullptr;
    // --help prints the options and ends the program here, with status 0.
    if (!g_option_context_parse(context, &argc, &argv, &error)) {
        std::cerr << kProgramName << ": " << (error ? error->message : _("bad command line")) << "\n"
                  << FormatText(_("Run \"%1 --help\" to see the options."), {kProgramName}) << std::endl;
        return kExitUsage;
    }
    // Comes before the files are looked at: "wayfend --version a.html" prints the version and
    // returns 0 without a word about a.html.
    if (showVersion) {
        std::cout << "Wayfend " << OwnProductVersionText() << std::endl;
        return 0;
    }
    // The array stays null when no file was named, hence the first test.
    for (gchar** file = files; file && *file; ++file) {
        // File names arrive in the file system's encoding, so they are converted to UTF-8 that can
        // be printed.
        g_autofree gchar* shown = g_filename_display_name(*file);
        std::cerr << kProgramName << ": "
                  << FormatText(_("\"%1\" ignored: Wayfend opens no files, only the websites of its own list"), {shown})
                  << std::endl;
    }
    // What is left is the program's name; the toolkit's application then sees no argument.
    argc = argc > 0 ? 1 : 0;
    return std::nullopt;
}

}  // namespace wayfend
