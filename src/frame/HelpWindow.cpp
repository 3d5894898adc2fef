#include "frame/HelpWindow.h"

#include "engine/CWebBrowser2.h"
#include "support/FileUtils.h"
#include "support/PageTargets.h"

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
        add(m_browser.Widget());
        m_browser.SetRegisterAsDropTarget(false);
        // Only the help folder's own pages: no web, no other file, no new window.
        m_browser.BeforeNavigate2.connect([](const std::string& url, bool& cancel) {
            cancel = url.rfind(HelpFolderUrl(), 0) != 0;
        });
        m_browser.NewWindow2.connect([]() -> CWebBrowser2* { return nullptr; });
        m_browser.ContextMenu.connect([] { return true; });
        show_all_children();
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
    CWebBrowser2 m_browser;
};

std::unique_ptr<HelpWindow> g_helpWindow;

}  // namespace

void ShowHelpPage(Gtk::Window& owner, const HelpTopic& topic)
{
    std::string path = GetResourcePath(HelpPageName(topic));
    if (!FileExists(path))
        path = GetResourcePath(HelpPageName(HelpTopic{}));
    if (!g_helpWindow)
        g_helpWindow = std::make_unique<HelpWindow>();
    g_helpWindow->set_transient_for(owner);
    g_helpWindow->Show(ToLoadableUrl(PageTarget{path, false}));
}

}  // namespace wayfend
