// The line of a password dialog that says how long the next try must wait after several wrong
// passwords in a row (core/admin/PasswordGuesses.h). It counts down by itself from the main
// loop, so the windows stay usable meanwhile, and tells the dialog when the wait begins and
// ends, for the dialog to hold its button back until then.
#pragma once

#include <gtkmm/label.h>
#include <sigc++/connection.h>

#include "core/admin/PasswordGuesses.h"

#include <functional>

namespace wayfend {

class CPasswordWaitLine : public Gtk::Label {
public:
    // Shows the wait of the guesses; `onChange` is called whenever the wait begins or ends.
    CPasswordWaitLine(const CPasswordGuesses& guesses, std::function<void()> onChange);
    ~CPasswordWaitLine() override;

    // Looks at the count of wrong passwords again: shows the wait and counts it down when the
    // next try must wait, else hides the line.
    void Refresh();
    bool Waiting() const { return m_bWaiting; }

private:
    void Update();
    bool on_tick();

    const CPasswordGuesses& m_guesses;
    std::function<void()> m_onChange;
    sigc::connection m_tick;
    bool m_bWaiting = false;
};

}  // namespace wayfend
