// What the administration's dialogs and edits need of the rest of the program, handed to the
// administration by whoever makes it: the main window they belong to, the help routing of the
// frame, the sites tree and the frame's views. A hook left empty does nothing.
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
    // After a change of mode: the mode indicator shows the mode again.
    std::function<void()> refreshModeIndicator;
    // After a change of mode: the browser view is made afresh when it is next shown.
    std::function<void()> markBrowserViewForRecreation;
    // Preferences stored another sites list file: the list is read from it (command 32775,
    // posted on the command route).
    std::function<void()> loadSitesList;
};

// The dialogs' parent window, or none.
Gtk::Window* AdminDialogParent(const AdminHooks& hooks);

// A dialog's help topic, set while the dialog exists and cleared when it goes.
class CHelpContextScope {
public:
    CHelpContextScope(const AdminHooks& hooks, unsigned context);
    ~CHelpContextScope();
    CHelpContextScope(const CHelpContextScope&) = delete;
    CHelpContextScope& operator=(const CHelpContextScope&) = delete;

private:
    const AdminHooks& m_hooks;
};

// Sets the help topic and shows its help, as a dialog's Help button does.
void ShowDialogHelp(const AdminHooks& hooks, unsigned context);

}  // namespace wayfend
