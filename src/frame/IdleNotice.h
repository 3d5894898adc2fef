// CIdleNotice: the notice a visitor sees shortly before the idle reset, counting the seconds
// down over the middle of the main window. It takes no focus and closes nothing; whoever shows
// it hides it again at the first input.
#pragma once

#include "core/support/TextMark.h"

#include <gtkmm/box.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace wayfend {

inline constexpr const char* kIdleNoticeCaption = N_("Still there?");

class CIdleNotice : public Gtk::Window {
public:
    explicit CIdleNotice(Gtk::Window& owner);

    // Shows the notice, or updates it when it shows, with the seconds left before the reset.
    void ShowSecondsLeft(int seconds);

private:
    Gtk::Window& m_owner;
    Gtk::Frame m_frame;
    Gtk::Box m_box{Gtk::ORIENTATION_VERTICAL};
    Gtk::Label m_heading;
    Gtk::Label m_text;
    int m_nShownSeconds = -1;
};

}  // namespace wayfend
