// CAboutDlg: the About box. The program's artwork, with the description, product version and
// legal notice from the program file's version table drawn over it, and a Close button in its
// bottom-right corner; no caption. The button, a click anywhere, Enter, Esc or Ctrl+W closes it.
#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>
#include <libintl.h>

#include <string>

namespace wayfend {

// The artwork in the program's resources, and its size; the box's client area is exactly this.
inline constexpr const char* kAboutArtworkResource = "/org/wayfend/artwork/about.png";
inline constexpr int kAboutArtworkWidth = 600;
inline constexpr int kAboutArtworkHeight = 430;

class CAboutDlg : public Gtk::Dialog {
public:
    // Over the main frame's page area (the program's windows' rule); modal for the parent. The
    // program's display name ("Name") names the box.
    CAboutDlg(Gtk::Window* parent, const std::string& programName);
    ~CAboutDlg() override;

    // Shows the box modally until it is closed.
    int DoModal();

private:
    void OnInitDialog();
    bool on_canvas_draw(const Cairo::RefPtr<Cairo::Context>& cr);
    bool on_canvas_button_press(GdkEventButton* event);
    bool on_key_press_event(GdkEventKey* event) override;

    // The About text, kept once the box is set up and read when it paints.
    std::string m_strAboutText;
    Glib::RefPtr<Gdk::Pixbuf> m_artwork;
    Gtk::Overlay m_artworkLayer;
    Gtk::DrawingArea m_canvas;
    Gtk::Button m_close{gettext("Close")};
};

}  // namespace wayfend
