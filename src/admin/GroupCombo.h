// The website dialog's group list: a drop-down list sorted ignoring letter case, each entry
// keeping its group's bytes as the sites list holds them.
#pragma once

#include "core/sites/SitesList.h"

#include <gtkmm/comboboxtext.h>

#include <string>
#include <vector>

namespace wayfend {

class CGroupCombo : public Gtk::ComboBoxText, public IGroupCombo {
public:
    void ResetContent() override;
    int FindStringExact(std::string_view text) const override;
    // Inserts the group at its sorted place.
    void AddString(std::string_view text) override;

    // Selects the first entry that begins with the text, ignoring case; false when none does.
    // The selection-changed signal is not raised for it.
    bool SelectString(std::string_view text);
    // The selected entry's group, or empty.
    std::string SelectedGroup() const;
    bool HasSelection() const { return get_active_row_number() >= 0; }

    // Raised when the administrator picks an entry.
    sigc::signal<void>& signal_picked() { return m_picked; }

protected:
    void on_changed() override;

private:
    std::vector<std::string> m_groups;
    bool m_bSelecting = false;
    sigc::signal<void> m_picked;
};

}  // namespace wayfend
