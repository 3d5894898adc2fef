// What the administration's dialogs and edits need of the rest of the program, set once by
// start-up: the main window they belong to, the help routing of the frame and the sites tree.
// A hook left empty does nothing.
#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Window;
}

namespace wayfend {

struct AdminHooks {
    // The main window: the dialogs' parent (none: the dialogs have no parent).
    std::function<Gtk::Window*()> mainWindow;
    // The frame's current help context (0: none).
    std::function<void(unsigned context)> setCurrentHelpContext;
    // Help on the context, with the "context" command, from the main window.
    std::function<void(unsigned context)> showHelp;
    // The tree's reload: read the list again, rebuild the tree, select the root.
    std::function<void()> reloadSitesList;
    // After a saved edit: the tree reset and built again; then, with an empty name, the root
    // scrolled to the top, otherwise SelectItemByName(name, expandAll).
    std::function<void(const std::string& selectName)> rebuildTree;
};

void SetAdminHooks(AdminHooks hooks);
const AdminHooks& GetAdminHooks();

// The dialogs' parent window, or none.
Gtk::Window* AdminDialogParent();

// A dialog's help topic, set while the dialog exists and cleared when it goes.
class CHelpContextScope {
public:
    explicit CHelpContextScope(unsigned context);
    ~CHelpContextScope();
    CHelpContextScope(const CHelpContextScope&) = delete;
    CHelpContextScope& operator=(const CHelpContextScope&) = delete;
};

}  // namespace wayfend
