#include "toolkit/MessageBox.h"

#include "core/settings/AppSettings.h"
#include "core/support/Translation.h"
#include "toolkit/Utf8.h"

#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>

#include <unistd.h>

#include <cerrno>
#include <optional>

namespace wayfend {

namespace {

// Every message goes to standard error as one line, written by one call, so that a warning
// another thread (the engine's, GLib's) writes at the same time cannot land inside it and a
// reader of the output always finds the whole message on its line.
void LogMessageLine(const std::string& text)
{
    const std::string line = "message: " + MessageAsOneLine(text) + '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // standard error is gone; the box still shows
        done += static_cast<std::size_t>(n);
    }
}

int RunBox(std::string_view captionHead, const std::string& text, Gtk::MessageType type, Gtk::ButtonsType buttons,
    std::optional<std::chrono::seconds> closesAfter = std::nullopt)
{
    // A text that is one of the program's own English messages is shown in the user's language;
    // one put together from translated parts comes already translated and stays as it is.
    const std::string shown = text.empty() ? text : std::string(_(text.c_str()));
    LogMessageLine(shown);
    Gtk::MessageDialog dialog(ToDisplayText(shown), /*use_markup=*/false, type, buttons, /*modal=*/true);
    dialog.set_title(ToDisplayText(std::string(captionHead.empty() ? std::string_view(kDefaultDisplayName) : captionHead)));
    // Over the frame's page area once the frame is on the screen (the program's windows' rule);
    // before, as at start-up, in the middle of the screen.
    dialog.set_position(Gtk::WIN_POS_CENTER);
    sigc::connection timeout;
    if (closesAfter) {
        timeout = Glib::signal_timeout().connect_seconds(
            [&dialog] {
                dialog.response(Gtk::RESPONSE_DELETE_EVENT);
                return false;
            },
            static_cast<unsigned>(closesAfter->count()));
    }
    int response = dialog.run();
    timeout.disconnect();
    return response;
}

}  // namespace

std::string MessageAsOneLine(const std::string& text)
{
    std::string line;
    for (char c : ToDisplayText(text)) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    return line;
}

void ShowMessageBox(std::string_view captionHead, const std::string& text)
{
    RunBox(captionHead, text, Gtk::MESSAGE_INFO, Gtk::BUTTONS_OK);
}

void ShowClosingMessageBox(std::string_view captionHead, const std::string& text, std::chrono::seconds closesAfter)
{
    RunBox(captionHead, text, Gtk::MESSAGE_INFO, Gtk::BUTTONS_OK, closesAfter);
}

Answer AskYesNo(std::string_view captionHead, const std::string& text)
{
    return RunBox(captionHead, text, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_YES_NO) == Gtk::RESPONSE_YES ? Answer::Yes
                                                                                                       : Answer::No;
}

}  // namespace wayfend
