#include "frame/AboutBox.h"

#include "core/settings/AppSettings.h"
#include "core/support/Translation.h"
#include "core/support/VersionInfo.h"
#include "toolkit/DesktopHelpers.h"
#include "toolkit/Utf8.h"

#include <cairomm/context.h>
#include <gtkmm/box.h>
#include <gtkmm/stylecontext.h>
#include <pangomm/layout.h>

#include <iostream>
#include <string>

namespace wayfend {

namespace {

// The text band lies between these distances above the client area's bottom edge.
constexpr int kTextBandTopFromBottom = 220;
constexpr int kTextBandBottomFromBottom = 60;
// The Close button sits in the artwork's bottom-right corner, below the text band.
constexpr int kCloseButtonMargin = 14;

// The artwork, built into the program as a PNG drawn at build time. Should it fail to load,
// the box shows the sky's light colour under its text.
Glib::RefPtr<Gdk::Pixbuf> LoadArtwork()
{
    try {
        Glib::RefPtr<Gdk::Pixbuf> artwork = Gdk::Pixbuf::create_from_resource(kAboutArtworkResource);
        if (artwork && artwork->get_width() == kAboutArtworkWidth && artwork->get_height() == kAboutArtworkHeight)
            return artwork;
        std::cerr << "The About box's artwork has not the size of the box.\n";
    } catch (const Glib::Error& error) {
        std::cerr << "The About box's artwork could not be loaded: " << error.what() << '\n';
    }
    constexpr guint32 kLightSky = 0xdbedfaff;
    Glib::RefPtr<Gdk::Pixbuf> plain =
        Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, /*has_alpha=*/false, 8, kAboutArtworkWidth, kAboutArtworkHeight);
    plain->fill(kLightSky);
    return plain;
}

}  // namespace

CAboutDlg::CAboutDlg(Gtk::Window* parent, const std::string& programName)
{
    set_decorated(false);
    // Never shown as a caption (the box has none); it names the window for the desktop's tools.
    set_title(ToDisplayText(
        FormatText(_("About %1"), {programName.empty() ? std::string(kDefaultDisplayName) : programName})));
    set_resizable(false);
    set_modal(true);
    set_skip_taskbar_hint(true);
    if (parent)
        set_transient_for(*parent);
    set_border_width(0);
    Gtk::Box* content = get_content_area();
    content->set_border_width(0);
    content->set_spacing(0);
    // The Close button lies on the artwork, so the client area stays exactly the artwork; at a
    // kiosk with no window manager it tells a visitor how to go on (a click anywhere does too).
    m_close.set_halign(Gtk::ALIGN_END);
    m_close.set_valign(Gtk::ALIGN_END);
    m_close.set_margin_end(kCloseButtonMargin);
    m_close.set_margin_bottom(kCloseButtonMargin);
    m_close.signal_clicked().connect([this] { response(Gtk::RESPONSE_CLOSE); });
    m_artworkLayer.add(m_canvas);
    m_artworkLayer.add_overlay(m_close);
    content->pack_start(m_artworkLayer, Gtk::PACK_EXPAND_WIDGET);
    m_canvas.add_events(Gdk::BUTTON_PRESS_MASK);
    m_canvas.signal_draw().connect(sigc::mem_fun(*this, &CAboutDlg::on_canvas_draw));
    m_canvas.signal_button_press_event().connect(sigc::mem_fun(*this, &CAboutDlg::on_canvas_button_press));
    OnInitDialog();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnInitDialog()
{
    m_strAboutText = ReadAboutText(kOwnProgramFile);
    m_artwork = LoadArtwork();
    // The client area is exactly the artwork.
    m_canvas.set_size_request(m_artwork->get_width(), m_artwork->get_height());
}

int CAboutDlg::DoModal()
{
    m_artworkLayer.show_all();
    int result = run();
    hide();
    return result;
}

bool CAboutDlg::on_canvas_draw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    DrawBitmap(cr->cobj(), m_artwork, CAIRO_OPERATOR_SOURCE, 0, 0, 0, 0);

    const int width = m_canvas.get_allocated_width();
    const int bottom = m_canvas.get_allocated_height();
    const int bandTop = bottom - kTextBandTopFromBottom;
    const int bandBottom = bottom - kTextBandBottomFromBottom;
    cr->save();
    cr->rectangle(0, bandTop, width, bandBottom - bandTop);
    cr->clip();
    // Each line centred, the lines as the text breaks them, in the desktop's font and colour.
    Glib::RefPtr<Pango::Layout> layout = m_canvas.create_pango_layout(ToDisplayText(m_strAboutText));
    layout->set_alignment(Pango::ALIGN_CENTER);
    int textWidth = 0, textHeight = 0;
    layout->get_pixel_size(textWidth, textHeight);
    const Gdk::RGBA colour = m_canvas.get_style_context()->get_color(m_canvas.get_state_flags());
    cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_alpha());
    const int left = (width - textWidth) / 2;  // on a whole pixel
    cr->move_to(left, bandTop);
    layout->show_in_cairo_context(cr);
    cr->restore();
    return true;
}

bool CAboutDlg::on_canvas_button_press(GdkEventButton*)
{
    response(Gtk::RESPONSE_OK);
    return true;
}

bool CAboutDlg::on_key_press_event(GdkEventKey* event)
{
    // Enter stands for the box's hidden default button; Esc is the dialog's own close.
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter) {
        response(Gtk::RESPONSE_OK);
        return true;
    }
    return Gtk::Dialog::on_key_press_event(event);
}

}  // namespace wayfend
