#include "frame/ModeIndicator.h"

#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"
#include "toolkit/DesktopHelpers.h"
#include "toolkit/ProgramIcon.h"

#include <cairomm/context.h>
#include <gdkmm/general.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/stylecontext.h>

#include <gdk/gdkx.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>

namespace wayfend {

namespace {

constexpr int kOrdinaryTile = 0;
constexpr int kAdministratorTile = 1;
constexpr int kTileCount = 2;

// The desktop has no sizing border of the kind the indicator's place was first measured by;
// a border of this height keeps the indicator just clear of the frame's top edge.
constexpr int kSizingBorderHeight = 4;
constexpr int kFallbackScrollBarWidth = 16;

int VerticalScrollBarWidth()
{
    static const int width = [] {
        Gtk::Scrollbar bar(Glib::RefPtr<Gtk::Adjustment>(), Gtk::ORIENTATION_VERTICAL);
        int minimum = 0, natural = 0;
        bar.get_preferred_width(minimum, natural);
        return natural > 0 ? natural : kFallbackScrollBarWidth;
    }();
    return width;
}

// The tiles side by side, built into the program as PNGs drawn at build time: shaded on a
// high-colour display, flat otherwise. None when they cannot be loaded; the indicator then shows its window's background.
Glib::RefPtr<Gdk::Pixbuf> LoadTileImages(bool highColor)
{
    try {
        Glib::RefPtr<Gdk::Pixbuf> images =
            Gdk::Pixbuf::create_from_resource(highColor ? kModeTilesResource : kModeTilesFlatResource);
        if (images && images->get_height() == kModeTileSize && images->get_width() == kTileCount * kModeTileSize)
            return images;
        std::cerr << "The mode indicator's tiles have not the size of the tiles.\n";
    } catch (const Glib::Error& error) {
        std::cerr << "The mode indicator's tiles could not be loaded: " << error.what() << '\n';
    }
    return {};
}

void PlaceWindowAt(Gtk::Window& window, const ScreenRect& rect)
{
    window.move(rect.left, rect.top);
    window.resize(std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    window.set_keep_above(true);
    window.show();
    // Above the others even where no window manager keeps it there.
    if (Glib::RefPtr<Gdk::Window> gdkWindow = window.get_window())
        gdkWindow->raise();
}

}  // namespace

CModeIndicatorDlg::CModeIndicatorDlg(CModeIndicator& owner, const bool& adminMode, const ScreenRect& place)
    : Gtk::Window(Gtk::WINDOW_TOPLEVEL)
    , m_owner(owner)
    , m_adminMode(adminMode)
{
    set_title(kModeIndicatorTitle);
    set_decorated(false);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    set_keep_above(true);
    // Never the active window: the frame hides the indicator when the program stops being the
    // active application, which a click on the indicator must not look like.
    set_accept_focus(false);
    set_focus_on_map(false);
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
    set_icon_list(ProgramIcons());
    LoadTiles();
    DescribeMode();
    if (place.right != 0 && place.bottom != 0) {
        move(place.left, place.top);
        resize(std::max(place.Width(), 1), std::max(place.Height(), 1));
    }
}

CModeIndicatorDlg::~CModeIndicatorDlg() = default;

void CModeIndicatorDlg::LoadTiles()
{
    images = LoadTileImages(HighColorDisplay());
    tileCount = images ? images->get_width() / kModeTileSize : 0;
}

void CModeIndicatorDlg::PlaceAt(const ScreenRect& rect)
{
    PlaceWindowAt(*this, rect);
}

void CModeIndicatorDlg::DescribeMode()
{
    // Its title, by which another instance finds it, says nothing to a listener: the name and
    // the description say what it shows. A change of the description is announced.
    NameControl(*this, _("Administrator mode indicator"),
        m_adminMode ? _("Administrator mode is on: every website can be visited, and the list can be changed.")
                          : _("Administrator mode is off: only the websites on the list can be visited."));
}

void CModeIndicatorDlg::RedrawNow()
{
    DescribeMode();
    queue_draw();
    if (Glib::RefPtr<Gdk::Window> gdkWindow = get_window()) {
        gdkWindow->invalidate(/*invalidate_children=*/true);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gdkWindow->process_updates(/*update_children=*/true);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
}

bool CModeIndicatorDlg::on_draw(const Cairo::RefPtr<Cairo::Context>& cr)
{
    // What the tile leaves uncovered shows the window's own background.
    get_style_context()->render_background(cr, 0, 0, get_allocated_width(), get_allocated_height());
    const int tile = m_adminMode ? kAdministratorTile : kOrdinaryTile;
    if (tile < tileCount) {
        Gdk::Cairo::set_source_pixbuf(cr, images, -tile * kModeTileSize, 0);
        cr->rectangle(0, 0, kModeTileSize, kModeTileSize);
        cr->fill();
    }
    return true;
}

bool CModeIndicatorDlg::on_button_press_event(GdkEventButton* event)
{
    if (event->type == GDK_2BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY)
        RedrawNow();
    return true;
}

bool CModeIndicatorDlg::on_button_release_event(GdkEventButton* event)
{
    if (event->button == GDK_BUTTON_PRIMARY)
        RedrawNow();
    return true;
}

bool CModeIndicatorDlg::on_delete_event(GdkEventAny*)
{
    int x = 0, y = 0, width = 0, height = 0;
    get_position(x, y);
    get_size(width, height);
    m_owner.RememberPlace(ScreenRect{x, y, x + width, y + height});
    hide();
    m_owner.OnWindowClosed(*this);
    return true;
}

namespace {

// A window titled as the indicator among the top-level windows of the display, the frames a
// window manager puts around them included: another instance's indicator.
Window FindDisplayIndicator(Display* display, Window parent, int depth)
{
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned index = 0; index < count && !found; ++index) {
        char* name = nullptr;
        if (XFetchName(display, children[index], &name) && name) {
            if (std::strcmp(name, kModeIndicatorTitle) == 0)
                found = children[index];
            XFree(name);
        }
        if (!found && depth > 1)
            found = FindDisplayIndicator(display, children[index], depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

// Brings another instance's indicator back: mapped and raised where its instance put it, which
// alone moves it.
bool BringBackDisplayIndicator()
{
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay))
        return false;
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    // A window manager puts each top-level window into a frame of its own: two levels down.
    constexpr int kTopLevelDepth = 2;
    gdk_x11_display_error_trap_push(gdkDisplay);
    Window indicator = FindDisplayIndicator(display, DefaultRootWindow(display), kTopLevelDepth);
    if (indicator)
        XMapRaised(display, indicator);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return indicator != 0;
}

}  // namespace

CModeIndicator::CModeIndicator(const bool& adminMode)
    : m_adminMode(adminMode)
{
}

CModeIndicator::~CModeIndicator()
{
    m_closedWindowRelease.disconnect();
}

Gtk::Window* CModeIndicator::FindIndicatorWindow() const
{
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (window != m_pClosedWindow.get() && window->get_title() == kModeIndicatorTitle)
            return window;
    }
    return nullptr;
}

bool CModeIndicator::Show()
{
    if (Gtk::Window* existing = FindIndicatorWindow()) {
        existing->deiconify();
        PlaceWindowAt(*existing, m_rememberedRect);
        return true;
    }
    // One indicator on the display: a second instance uses the first one's.
    if (BringBackDisplayIndicator())
        return true;
    m_closedWindowRelease.disconnect();
    m_pClosedWindow.reset();
    m_pWindow = std::make_unique<CModeIndicatorDlg>(*this, m_adminMode, m_rememberedRect);
    m_pWindow->PlaceAt(m_rememberedRect);
    return false;
}

void CModeIndicator::Reposition(const ScreenRect& frameRect, const FrameLayout& layout)
{
    if (!m_pWindow)
        return;
    std::optional<ScreenRect> place = PlaceModeIndicatorClear(frameRect,
        DesktopMetrics{VerticalScrollBarWidth(), kSizingBorderHeight}, layout);
    if (!place) {
        m_pWindow->hide();
        return;
    }
    m_rememberedRect = *place;
    m_pWindow->PlaceAt(*place);
}

void CModeIndicator::Refresh()
{
    if (m_pWindow)
        m_pWindow->RedrawNow();
}

void CModeIndicator::RememberPlace(const ScreenRect& rect)
{
    m_rememberedRect = rect;
}

void CModeIndicator::OnWindowClosed(CModeIndicatorDlg& window)
{
    if (m_pWindow.get() != &window)
        return;
    m_pClosedWindow = std::move(m_pWindow);
    m_closedWindowRelease.disconnect();
    m_closedWindowRelease = Glib::signal_idle().connect([this] {
        m_pClosedWindow.reset();
        return false;
    });
}

}  // namespace wayfend
