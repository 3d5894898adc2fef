// Texts of the program's files are bytes; an entry shows them as valid UTF-8. This keeps the
// bytes behind an entry, so an entry the administrator did not touch reads back exactly as it
// was, even where the shown text had to replace bytes that were not UTF-8.
#pragma once

#include <gtkmm/entry.h>

#include <string>

namespace wayfend {

class CShownBytes {
public:
    // Shows the bytes in the entry.
    void Show(Gtk::Entry& entry, const std::string& bytes);
    // The entry's text: the original bytes while it still shows them, else what was typed.
    std::string Read(const Gtk::Entry& entry) const;

private:
    std::string m_bytes;
    std::string m_shown;
};

}  // namespace wayfend
