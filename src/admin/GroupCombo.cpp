/*
 * Keeps a vector of group names in step with the rows of the combo box, so that one index serves
 * both: the vector holds the original bytes, the rows their display text. m_bSelecting is set
 * while code clears or selects, which keeps signal_picked for the administrator's own choice.
 */
#include "admin/GroupCombo.h"

#include "core/admin/WebsiteDialogRules.h"
#include "toolkit/Utf8.h"

namespace wayfend {

void CGroupCombo::ResetContent()
{
    // Removing an active row raises the changed signal, and the flag stops on_changed from passing
    // it on as a pick.
    m_bSelecting = true;
    remove_all();
    m_groups.clear();
    m_bSelecting = false;
}

int CGroupCombo::FindStringExact(std::string_view text) const
{
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        if (GroupNamesEqual(m_groups[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

void CGroupCombo::AddString(std::string_view text)
{
    const std::size_t position = SortedGroupPosition(m_groups, text);
    // Both inserts must use the same position, or SelectedGroup would return another row's name.
    m_groups.insert(m_groups.begin() + static_cast<std::ptrdiff_t>(position), std::string(text));
    insert(static_cast<int>(position), ToDisplayText(std::string(text)));
}

bool CGroupCombo::SelectString(std::string_view text)
{
    const int index = FindEntryStartingWith(m_groups, text);
    if (index < 0)
        return false;
    m_bSelecting = true;
    set_active(index);
    m_bSelecting = false;
    return true;
}

std::string CGroupCombo::SelectedGroup() const
{
    const int index = get_active_row_number();
    // No selection gives -1, which is tested before the cast would turn it into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= m_groups.size())
        return {};
    return m_groups[static_cast<std::size_t>(index)];
}

void CGroupCombo::on_changed()
{
    Gtk::ComboBoxText::on_changed();
    if (!m_bSelecting)
        m_picked.emit();
}

}  // namespace wayfend
