/*
 * Keeps the original bytes beside their display form and chooses by comparing text, so retyping
 * the shown text also gives the original bytes.
 */
#include "admin/ShownBytes.h"

#include "toolkit/Utf8.h"

namespace wayfend {

void CShownBytes::Show(Gtk::Entry& entry, const std::string& bytes)
{
    m_bytes = bytes;
    m_shown = ToDisplayText(bytes);
    entry.set_text(m_shown);
}

std::string CShownBytes::Read(const Gtk::Entry& entry) const
{
    std::string text = entry.get_text();
    return text == m_shown ? m_bytes : text;
}

}  // namespace wayfend
