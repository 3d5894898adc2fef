// The mode indicator: a small square window floating over the main frame's top-right corner
// that shows whether users browse (a green tile) or administrator mode is on (an orange tile).
// It is a tool window of its own, kept above the others, without a taskbar entry, titled
// "WFDSignal" so it can be found; it is shown only while the program is the active
// application, and closes with the program's other dialog windows.
#pragma once

#include "core/frame/ModeIndicatorPlacement.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/window.h>

#include <memory>

namespace wayfend {

inline constexpr const char* kModeIndicatorTitle = "WFDSignal";
// The tiles in the program's resources: shaded for a high-colour display, and flat.
inline constexpr const char* kModeTilesResource = "/org/wayfend/artwork/mode-tiles.png";
inline constexpr const char* kModeTilesFlatResource = "/org/wayfend/artwork/mode-tiles-flat.png";

class CModeIndicator;

class CModeIndicatorDlg : public Gtk::Window {
public:
    // The window of the owner's indicator, showing the mode the flag holds; placed at the
    // rectangle.
    CModeIndicatorDlg(CModeIndicator& owner, const bool& adminMode, const ScreenRect& place);
    ~CModeIndicatorDlg() override;

    // Placed at the rectangle above the other windows, shown without taking the focus.
    void PlaceAt(const ScreenRect& rect);
    // Redraws the tile at once, so it shows the mode now in force.
    void RedrawNow();
    // The name and the description screen readers read: which mode is on.
    void DescribeMode();

private:
    void LoadTiles();
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_delete_event(GdkEventAny* event) override;

    CModeIndicator& m_owner;
    const bool& m_adminMode;
    // The tiles side by side, kModeTileSize pixels square each: 0 ordinary, 1 administrator.
    Glib::RefPtr<Gdk::Pixbuf> images;
    int tileCount = 0;
};

// The program's mode indicator: its window while it is open, and the rectangle it was last put
// at, where it opens again. The main frame owns it and moves it; it goes with the frame.
class CModeIndicator {
public:
    // The indicator of the mode the flag holds (the program's administrator mode).
    explicit CModeIndicator(const bool& adminMode);
    ~CModeIndicator();
    CModeIndicator(const CModeIndicator&) = delete;
    CModeIndicator& operator=(const CModeIndicator&) = delete;

    // Brings back an existing indicator window (true) or creates a new one (false); either way
    // it is placed at the remembered rectangle.
    bool Show();
    // Moves the indicator to the frame's top-right corner, or where it is clear of the frame's
    // title bar and controls nearest to that place; an empty rectangle, or a frame whose right or
    // bottom edge is at 0 or less, hides it instead. The frame calls it on size, move, a change of
    // its layout and activation of the application, and with an empty rectangle on deactivation.
    void Reposition(const ScreenRect& frameRect, const FrameLayout& layout = {});
    // Shows the tile of the mode now in force, before it returns.
    void Refresh();

private:
    friend class CModeIndicatorDlg;
    // Where the indicator opens again.
    void RememberPlace(const ScreenRect& rect);
    // The window was closed: it is no longer the indicator, and goes once its close handler has
    // returned.
    void OnWindowClosed(CModeIndicatorDlg& window);
    // A window titled as the indicator; one that closed and waits to be deleted counts as gone.
    Gtk::Window* FindIndicatorWindow() const;

    const bool& m_adminMode;
    std::unique_ptr<CModeIndicatorDlg> m_pWindow;
    // An indicator that closed: deleted once its close handler has returned.
    std::unique_ptr<CModeIndicatorDlg> m_pClosedWindow;
    sigc::connection m_closedWindowRelease;
    ScreenRect m_rememberedRect = kInitialModeIndicatorRect;
};

}  // namespace wayfend
