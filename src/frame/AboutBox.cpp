#include "frame/AboutBox.h"

#include "support/VersionInfo.h"
#include "toolkit/DesktopHelpers.h"
#include "toolkit/Utf8.h"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/box.h>
#include <gtkmm/stylecontext.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace wayfend {

namespace {

// The About text, kept once the box is set up and read when it paints.
std::string g_strAboutText;

// The text band lies between these distances above the client area's bottom edge.
constexpr int kTextBandTopFromBottom = 220;
constexpr int kTextBandBottomFromBottom = 60;

// --- The artwork: a way into a fenced land under an open sky, and the program's name ---

void DrawSky(const Cairo::RefPtr<Cairo::Context>& cr)
{
    auto sky = Cairo::LinearGradient::create(0, 0, 0, kAboutArtworkHeight);
    sky->add_color_stop_rgb(0, 0.33, 0.60, 0.87);
    sky->add_color_stop_rgb(0.75, 0.86, 0.93, 0.98);
    cr->set_source(sky);
    cr->paint();

    auto glow = Cairo::RadialGradient::create(505, 72, 20, 505, 72, 90);
    glow->add_color_stop_rgba(0, 1.0, 0.95, 0.70, 0.9);
    glow->add_color_stop_rgba(1, 1.0, 0.95, 0.70, 0.0);
    cr->set_source(glow);
    cr->arc(505, 72, 90, 0, 2 * M_PI);
    cr->fill();
    cr->set_source_rgb(1.0, 0.88, 0.45);
    cr->arc(505, 72, 30, 0, 2 * M_PI);
    cr->fill();

    struct Puff {
        double x, y, rx, ry;
    };
    constexpr Puff kClouds[] = {{300, 48, 46, 14}, {335, 40, 30, 12}, {160, 178, 52, 13}, {200, 170, 28, 11}};
    cr->set_source_rgba(1, 1, 1, 0.85);
    for (const Puff& puff : kClouds) {
        cr->save();
        cr->translate(puff.x, puff.y);
        cr->scale(puff.rx, puff.ry);
        cr->arc(0, 0, 1, 0, 2 * M_PI);
        cr->restore();
        cr->fill();
    }
}

void DrawLand(const Cairo::RefPtr<Cairo::Context>& cr)
{
    constexpr double w = kAboutArtworkWidth, h = kAboutArtworkHeight;
    cr->move_to(0, 340);
    cr->curve_to(120, 300, 230, 330, 330, 318);
    cr->curve_to(430, 306, 520, 300, w, 325);
    cr->line_to(w, h);
    cr->line_to(0, h);
    cr->close_path();
    cr->set_source_rgb(0.56, 0.74, 0.44);
    cr->fill();

    cr->move_to(0, 385);
    cr->curve_to(150, 360, 300, 372, 420, 366);
    cr->curve_to(500, 362, 560, 370, w, 380);
    cr->line_to(w, h);
    cr->line_to(0, h);
    cr->close_path();
    cr->set_source_rgb(0.31, 0.58, 0.27);
    cr->fill();

    // The way: wide at the viewer's feet, winding off towards the horizon.
    cr->move_to(230, h);
    cr->curve_to(280, 400, 250, 360, 322, 322);
    cr->line_to(334, 322);
    cr->curve_to(290, 362, 360, 400, 370, h);
    cr->close_path();
    cr->set_source_rgb(0.91, 0.83, 0.63);
    cr->fill();
}

// Fence posts along both sides of the way, smaller as they go.
void DrawFence(const Cairo::RefPtr<Cairo::Context>& cr)
{
    struct Post {
        double x, y, height;
    };
    constexpr Post kLeft[] = {{205, 400, 34}, {238, 372, 22}, {268, 352, 15}, {292, 338, 10}, {310, 329, 7}};
    constexpr Post kRight[] = {{395, 400, 34}, {362, 372, 22}, {345, 352, 15}, {347, 338, 10}, {343, 329, 7}};
    for (const auto& side : {std::span<const Post>(kLeft), std::span<const Post>(kRight)}) {
        cr->set_source_rgb(0.45, 0.30, 0.16);
        for (std::size_t i = 0; i + 1 < side.size(); ++i) {
            const Post& a = side[i];
            const Post& b = side[i + 1];
            cr->set_line_width(std::max(1.0, a.height / 12));
            cr->move_to(a.x, a.y - a.height * 0.75);
            cr->line_to(b.x, b.y - b.height * 0.75);
            cr->move_to(a.x, a.y - a.height * 0.35);
            cr->line_to(b.x, b.y - b.height * 0.35);
            cr->stroke();
        }
        for (const Post& post : side) {
            const double width = std::max(2.0, post.height / 5);
            cr->rectangle(post.x - width / 2, post.y - post.height, width, post.height);
        }
        cr->fill();
    }
}

// A shield with a tick, and the program's name beside it.
void DrawEmblem(const Cairo::RefPtr<Cairo::Context>& cr)
{
    cr->save();
    cr->translate(44, 36);
    cr->move_to(32, 0);
    cr->curve_to(46, 8, 56, 8, 64, 8);
    cr->curve_to(64, 50, 50, 70, 32, 82);
    cr->curve_to(14, 70, 0, 50, 0, 8);
    cr->curve_to(8, 8, 18, 8, 32, 0);
    cr->close_path();
    auto shade = Cairo::LinearGradient::create(0, 0, 0, 82);
    shade->add_color_stop_rgb(0, 0.30, 0.72, 0.32);
    shade->add_color_stop_rgb(1, 0.10, 0.45, 0.14);
    cr->set_source(shade);
    cr->fill_preserve();
    cr->set_source_rgb(1, 1, 1);
    cr->set_line_width(3);
    cr->stroke();
    cr->set_line_width(7);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    cr->set_line_join(Cairo::LINE_JOIN_ROUND);
    cr->move_to(17, 40);
    cr->line_to(28, 52);
    cr->line_to(47, 28);
    cr->stroke();
    cr->restore();

    cr->select_font_face("Sans", Cairo::FONT_SLANT_NORMAL, Cairo::FONT_WEIGHT_BOLD);
    cr->set_font_size(60);
    cr->set_source_rgba(0.05, 0.15, 0.30, 0.35);
    cr->move_to(128, 105);
    cr->show_text("Wayfend");
    cr->set_source_rgb(1, 1, 1);
    cr->move_to(125, 102);
    cr->show_text("Wayfend");
}

// A light panel behind the text band, so the text reads in the desktop's own colour.
void DrawTextPanel(const Cairo::RefPtr<Cairo::Context>& cr)
{
    constexpr double x = 10, y = kAboutArtworkHeight - kTextBandTopFromBottom - 8;
    constexpr double width = kAboutArtworkWidth - 2 * x;
    constexpr double height = kTextBandTopFromBottom - kTextBandBottomFromBottom + 16;
    constexpr double r = 14;
    cr->begin_new_sub_path();
    cr->arc(x + width - r, y + r, r, -M_PI / 2, 0);
    cr->arc(x + width - r, y + height - r, r, 0, M_PI / 2);
    cr->arc(x + r, y + height - r, r, M_PI / 2, M_PI);
    cr->arc(x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cr->close_path();
    cr->set_source_rgba(1, 1, 1, 0.78);
    cr->fill();
}

Glib::RefPtr<Gdk::Pixbuf> DrawArtwork()
{
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, kAboutArtworkWidth, kAboutArtworkHeight);
    auto cr = Cairo::Context::create(surface);
    DrawSky(cr);
    DrawLand(cr);
    DrawFence(cr);
    DrawEmblem(cr);
    DrawTextPanel(cr);
    return Gdk::Pixbuf::create(surface, 0, 0, kAboutArtworkWidth, kAboutArtworkHeight);
}

}  // namespace

CAboutDlg::CAboutDlg(Gtk::Window* parent)
{
    set_decorated(false);
    set_resizable(false);
    set_modal(true);
    set_skip_taskbar_hint(true);
    if (parent) {
        set_transient_for(*parent);
        set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    set_border_width(0);
    Gtk::Box* content = get_content_area();
    content->set_border_width(0);
    content->set_spacing(0);
    content->pack_start(m_canvas, Gtk::PACK_EXPAND_WIDGET);
    m_canvas.add_events(Gdk::BUTTON_PRESS_MASK);
    m_canvas.signal_draw().connect(sigc::mem_fun(*this, &CAboutDlg::on_canvas_draw));
    m_canvas.signal_button_press_event().connect(sigc::mem_fun(*this, &CAboutDlg::on_canvas_button_press));
    OnInitDialog();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnInitDialog()
{
    g_strAboutText = ReadAboutText(kOwnProgramFile);
    m_artwork = DrawArtwork();
    // The client area is exactly the artwork.
    m_canvas.set_size_request(m_artwork->get_width(), m_artwork->get_height());
}

int CAboutDlg::DoModal()
{
    m_canvas.show();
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
    Glib::RefPtr<Pango::Layout> layout = m_canvas.create_pango_layout(ToDisplayText(g_strAboutText));
    layout->set_alignment(Pango::ALIGN_CENTER);
    int textWidth = 0, textHeight = 0;
    layout->get_pixel_size(textWidth, textHeight);
    const Gdk::RGBA colour = m_canvas.get_style_context()->get_color(m_canvas.get_state_flags());
    cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_alpha());
    cr->move_to((width - textWidth) / 2, bandTop);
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
