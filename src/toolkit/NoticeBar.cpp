#include "toolkit/NoticeBar.h"

#include "toolkit/MessageBox.h"
#include "toolkit/Utf8.h"

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/revealer.h>
#include <gtkmm/stylecontext.h>

#include <iostream>

namespace wayfend {

namespace {

// A clear amber bar with dark bold text, whatever the desktop's theme: a child looking at the
// page sees it.
constexpr const char* kNoticeStyle =
    "infobar.wayfend-notice > revealer > box { background-color: #ffd75e; color: #1a1a1a;"
    " border: 1px solid #b08a00; border-radius: 6px; padding: 6px 12px; }"
    " infobar.wayfend-notice label { font-weight: bold; font-size: 14px; color: #1a1a1a; }";
// The notice stands in the page's top-right corner, clear of the vertical scroll bar.
constexpr int kNoticeMarginTop = 8;
constexpr int kNoticeMarginEnd = 28;

void InstallNoticeStyle()
{
    static bool installed = false;
    auto screen = Gdk::Screen::get_default();
    if (installed || !screen)
        return;
    auto style = Gtk::CssProvider::create();
    style->load_from_data(kNoticeStyle);
    Gtk::StyleContext::add_provider_for_screen(screen, style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    installed = true;
}

}  // namespace

CNoticeBar::CNoticeBar()
{
    set_message_type(Gtk::MESSAGE_WARNING);
    set_show_close_button(false);
    set_halign(Gtk::ALIGN_END);
    set_valign(Gtk::ALIGN_START);
    set_margin_top(kNoticeMarginTop);
    set_margin_end(kNoticeMarginEnd);
    InstallNoticeStyle();
    get_style_context()->add_class("wayfend-notice");
    m_text.set_line_wrap(true);
    m_text.set_xalign(0);
    if (auto* content = dynamic_cast<Gtk::Box*>(get_content_area()))
        content->pack_start(m_text, Gtk::PACK_EXPAND_WIDGET);
    m_text.show();
    m_text.signal_draw().connect(sigc::mem_fun(*this, &CNoticeBar::on_text_drawn), /*after=*/false);
    // The bar is there at once, whole: it does not slide in (a sliding bar would cover the page
    // a little more at every frame).
    for (Gtk::Widget* child : get_children()) {
        if (auto* revealer = dynamic_cast<Gtk::Revealer*>(child))
            revealer->set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_NONE);
    }
    // Shown only by ShowNotice, not by a show_all of the view around it.
    set_no_show_all(true);
    hide();
}

CNoticeBar::~CNoticeBar()
{
    m_timer.disconnect();
}

void CNoticeBar::ShowNotice(const std::string& text, unsigned milliseconds)
{
    m_timer.disconnect();
    m_text.set_text(ToDisplayText(text));
    m_bReported = false;
    show();
    m_timer = Glib::signal_timeout().connect(
        [this] {
            on_time_over();
            return false;
        },
        milliseconds);
}

bool CNoticeBar::on_text_drawn(const Cairo::RefPtr<Cairo::Context>&)
{
    if (!m_bReported) {
        m_bReported = true;
        std::cerr << "view notice: " << MessageAsOneLine(m_text.get_text()) << std::endl;
    }
    return false;
}

void CNoticeBar::on_time_over()
{
    hide();
    if (m_bReported)
        std::cerr << "view notice: gone" << std::endl;
    m_bReported = false;
}

}  // namespace wayfend
