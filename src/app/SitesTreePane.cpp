#include "app/SitesTreePane.h"

#include <gtkmm/label.h>

namespace wayfend {

TreePane MakeSitesTreePane(IRightPane& rightPane)
{
    static Gtk::Label label("Sites");
    static CCommandTarget commands;
    TreePane pane;
    pane.widget = &label;
    pane.commands = &commands;
    pane.rebuildTree = [] { return 1; };
    pane.selectRoot = [&rightPane] { rightPane.ReplaceRightView(RightView::Html); };
    return pane;
}

ModeIndicatorHooks MakeModeIndicatorHooks()
{
    return {};
}

void ShowAboutBox(Gtk::Window&)
{
}

}  // namespace wayfend
