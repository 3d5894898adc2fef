// CNoticeBar: a short notice laid over the top of a page view for a few seconds: an info bar in
// the top-right corner of the view's overlay, so the page under it never moves, and which lets
// every click through to the page (nothing of the page is out of reach while it shows). Each text it draws is also written to
// standard error as one line, "view notice: TEXT", once when it is first drawn, and
// "view notice: gone" when it goes: the log and the tests see what the user was shown, as they
// see a message box's text.
#pragma once

#include <glibmm/main.h>
#include <gtkmm/infobar.h>
#include <gtkmm/label.h>

#include <string>

namespace wayfend {

class CNoticeBar : public Gtk::InfoBar {
public:
    CNoticeBar();
    ~CNoticeBar() override;

    // Shows the text (bytes, made valid UTF-8 for the screen) for the time given; a later
    // notice replaces the one shown and starts the time afresh.
    void ShowNotice(const std::string& text, unsigned milliseconds);

private:
    bool on_text_drawn(const Cairo::RefPtr<Cairo::Context>&);
    void on_time_over();

    Gtk::Label m_text;
    sigc::connection m_timer;
    // Whether the text shown has been reported as drawn.
    bool m_bReported = false;
};

}  // namespace wayfend
