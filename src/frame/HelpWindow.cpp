#include "frame/HelpWindow.h"

#include "core/support/FileUtils.h"
#include "core/support/PageTargets.h"
#include "core/support/Translation.h"
#include "engine/CWebBrowser2.h"

#include "toolkit/Accessibility.h"
#include "toolkit/OwnWindows.h"

#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/windowgroup.h>

#include <memory>

namespace wayfend {

class HelpWindow : public Gtk::Window {
public:
    explicit HelpWindow(CWebContext& webContext)
        : m_browser(webContext)
    {
        set_title(_("Help"));
        set_default_size(640, 560);
        set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
        // A group of its own: a modal dialog's grab holds only the windows of its group, so the
        // help stays usable while the dialog it explains is open.
        m_group->add_window(*this);
        // The page above a Close button: at a kiosk with no window manager the button is the
        // mouse's only way to close the window.
        m_layout.pack_start(m_browser.Widget(), Gtk::PACK_EXPAND_WIDGET);
        m_buttons.set_layout(Gtk::BUTTONBOX_END);
        m_buttons.set_border_width(kButtonRowBorder);
        m_buttons.pack_start(m_close, Gtk::PACK_SHRINK);
        m_layout.pack_start(m_buttons, Gtk::PACK_SHRINK);
        add(m_layout);
        m_close.signal_clicked().connect([this] { hide(); });
        signal_show().connect([this] { AssignMnemonics(*this); });
        m_browser.SetRegisterAsDropTarget(false);
        // Only the help folder's own pages: no web, no other file, no new window.
        m_browser.BeforeNavigate2.connect([](const std::string& url, bool& cancel) {
            cancel = url.rfind(HelpFolderUrl(), 0) != 0;
        });
        m_browser.NewWindow2.connect([]() -> CWebBrowser2* { return nullptr; });
        m_browser.ContextMenu.connect([] { return true; });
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
        // Each opening finds it over the page area again.
        if (!get_visible())
            PlaceOverPageArea(*this);
        m_browser.Navigate(page);
        present();
    }

    // Closed (its close box, Escape, Ctrl+W), it is only hidden, to be shown again.
    bool on_delete_event(GdkEventAny*) override
    {
        hide();
        return true;
    }

    static std::string HelpFolderUrl()
    {
        PageTarget folder{GetResourcePath("help/"), false};
        return ToLoadableUrl(folder);
    }

private:
    static constexpr unsigned kButtonRowBorder = 6;

    Glib::RefPtr<Gtk::WindowGroup> m_group = Gtk::WindowGroup::create();
    Gtk::Box m_layout{Gtk::ORIENTATION_VERTICAL};
    CWebBrowser2 m_browser;
    Gtk::ButtonBox m_buttons{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Button m_close{_("Close")};
};

namespace {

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

CProgramHelp::CProgramHelp(CWebContext& webContext)
    : m_webContext(webContext)
{
}

CProgramHelp::~CProgramHelp() = default;

void CProgramHelp::SetCurrentHelpContext(unsigned context)
{
    m_nCurrentHelpContext = context;
}

HelpTopic CProgramHelp::TopicFor(unsigned context, HelpCommand command) const
{
    return MapHelpRequest(context, static_cast<int>(command), m_nCurrentHelpContext);
}

void CProgramHelp::ShowHelpPage(Gtk::Window& requester, const HelpTopic& topic)
{
    std::string path = GetResourcePath(HelpPageName(topic));
    if (!FileExists(path))
        path = GetResourcePath(HelpPageName(HelpTopic{}));
    if (!m_pWindow)
        m_pWindow = std::make_unique<HelpWindow>(m_webContext);
    Gtk::Window* owner = ModalWindowOnTop();
    if (!owner)
        owner = &requester;
    if (owner != m_pWindow.get())
        m_pWindow->SetOwner(*owner);
    m_pWindow->Show(ToLoadableUrl(PageTarget{path, false}));
}

void CProgramHelp::DiscardHelpWindow()
{
    m_pWindow.reset();
}

}  // namespace wayfend
