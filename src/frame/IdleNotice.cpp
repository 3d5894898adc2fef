#include "frame/IdleNotice.h"

#include "core/support/Translation.h"

#include <glibmm/markup.h>

#include <string>

namespace wayfend {

namespace {

constexpr int kPadding = 24;
constexpr int kTextWidthChars = 48;

std::string NoticeText(int seconds)
{
    g_autofree gchar* text = g_strdup_printf(
        ngettext("Nobody has used this computer for a while. In %d second Wayfend starts afresh for the next "
                 "visitor: the pages of this visit and everything the websites stored are cleared.\n\n"
                 "Move the mouse or press a key to carry on.",
            "Nobody has used this computer for a while. In %d seconds Wayfend starts afresh for the next "
            "visitor: the pages of this visit and everything the websites stored are cleared.\n\n"
            "Move the mouse or press a key to carry on.",
            static_cast<unsigned long>(seconds)),
        seconds);
    return text;
}

}  // namespace

CIdleNotice::CIdleNotice(Gtk::Window& owner)
    : Gtk::Window(Gtk::WINDOW_POPUP)
    , m_owner(owner)
{
    // A pop-up window: above the program's other windows with or without a window manager,
    // and never given the focus, so a visitor's keys still go where they went.
    set_title(_(kIdleNoticeCaption));
    set_transient_for(owner);
    set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    m_heading.set_markup("<big><b>" + Glib::Markup::escape_text(_(kIdleNoticeCaption)) + "</b></big>");
    m_text.set_line_wrap(true);
    m_text.set_max_width_chars(kTextWidthChars);
    m_text.set_width_chars(kTextWidthChars);
    m_box.set_spacing(kPadding / 2);
    m_box.set_border_width(kPadding);
    m_box.pack_start(m_heading, Gtk::PACK_SHRINK);
    m_box.pack_start(m_text, Gtk::PACK_SHRINK);
    m_frame.set_shadow_type(Gtk::SHADOW_OUT);
    m_frame.add(m_box);
    add(m_frame);
    show_all_children();
}

void CIdleNotice::ShowSecondsLeft(int seconds)
{
    if (seconds != m_nShownSeconds) {
        m_text.set_text(NoticeText(seconds));
        m_nShownSeconds = seconds;
    }
    if (!get_visible()) {
        // Placed over the main window's middle each time: the window may have moved.
        set_transient_for(m_owner);
        set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
        show();
    }
}

}  // namespace wayfend
