#include "frame/HelpWindow.h"

#include "engine/CWebBrowser2.h"
#include "core/support/FileUtils.h"
#include "core/support/PageTargets.h"

#include <gtk/gtk.h>
#include <gtkmm/windowgroup.h>

#include <memory>

namespace wayfend {

namespace {

class HelpWindow : public Gtk::Window {
public:
    HelpWindow()
    {
        set_title("Help");
        set_default_size(640, 560);
        set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
        // A group of its own: a modal dialog's grab holds only the windows of its group, so the
        // help stays usable while the dialog it explains is open.
        m_group->add_window(*this);
        add(m_browser.Widget());
        m_browser.SetRegisterAsDropTarget(false);
        // Only the help folder's own pages: no web, no other file, no new window.
        m_browser.BeforeNavigate2.connect([](const std::string& url, bool& cancel) {
            cancel = url.rfind(HelpFolderUrl(), 0) != 0;
        });
        m_browser.NewWindow2.connect([]() -> CWebBrowser2* { return nullptr; });
        m_browser.ContextMenu.connect([] { return true; });
        // Escape closes it, wherever in it the focus is (the key reaches the window first).
        signal_key_press_event().connect([this](GdkEventKey* event) {
            if (event->keyval != GDK_KEY_Escape)
                return false;
            hide();
            return true;
        }, /*after=*/false);
        show_all_children();
    }

    // Kept above the window it explains.
    void SetOwner(Gtk::Window& owner)
    {
        set_transient_for(owner);
        // Made transient for a window of an explicit group, a window joins that group.
        m_group->add_window(*this);
    }

    void Show(const std::string& page)
    {
        m_browser.Navigate(page);
        present();
    }

    static std::string HelpFolderUrl()
    {
        PageTarget folder{GetResourcePath("help/"), false};
        return ToLoadableUrl(folder);
    }

private:
    Glib::RefPtr<Gtk::WindowGroup> m_group = Gtk::WindowGroup::create();
    CWebBrowser2 m_browser;
};

std::unique_ptr<HelpWindow> g_helpWindow;

// The modal dialog that holds the input now, if any.
Gtk::Window* ModalWindowOnTop()
{
    GtkWidget* grab = gtk_grab_get_current();
    GtkWidget* toplevel = grab ? gtk_widget_get_toplevel(grab) : nullptr;
    if (!toplevel || !GTK_IS_WINDOW(toplevel) || !gtk_widget_get_visible(toplevel))
        return nullptr;
    return Glib::wrap(GTK_WINDOW(toplevel));
}

}  // namespace

void ShowHelpPage(Gtk::Window& requester, const HelpTopic& topic)
{
    std::string path = GetResourcePath(HelpPageName(topic));
    if (!FileExists(path))
        path = GetResourcePath(HelpPageName(HelpTopic{}));
    if (!g_helpWindow)
        g_helpWindow = std::make_unique<HelpWindow>();
    Gtk::Window* owner = ModalWindowOnTop();
    if (!owner)
        owner = &requester;
    if (owner != g_helpWindow.get())
        g_helpWindow->SetOwner(*owner);
    g_helpWindow->Show(ToLoadableUrl(PageTarget{path, false}));
}

void DiscardHelpWindow()
{
    g_helpWindow.reset();
}

}  // namespace wayfend
