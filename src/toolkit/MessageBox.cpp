#include "toolkit/MessageBox.h"

#include "settings/AppSettings.h"
#include "toolkit/Utf8.h"

#include <gtkmm/messagedialog.h>

#include <iostream>

namespace wayfend {

namespace {

int RunBox(const std::string& text, Gtk::MessageType type, Gtk::ButtonsType buttons)
{
    std::cerr << "message: " << MessageAsOneLine(text) << std::endl;
    Gtk::MessageDialog dialog(ToDisplayText(text), /*use_markup=*/false, type, buttons, /*modal=*/true);
    dialog.set_title(ToDisplayText(displayName.empty() ? std::string(kDefaultDisplayName) : displayName));
    dialog.set_position(Gtk::WIN_POS_CENTER);
    return dialog.run();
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

void ShowMessageBox(const std::string& text)
{
    RunBox(text, Gtk::MESSAGE_INFO, Gtk::BUTTONS_OK);
}

Answer AskYesNo(const std::string& text)
{
    return RunBox(text, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_YES_NO) == Gtk::RESPONSE_YES ? Answer::Yes : Answer::No;
}

}  // namespace wayfend
