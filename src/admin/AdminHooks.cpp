/*
 * Reaches the main window and the help routing through hooks that may be empty, testing each
 * before the call.
 */
#include "admin/AdminHooks.h"

namespace wayfend {

Gtk::Window* AdminDialogParent(const AdminHooks& hooks)
{
    return hooks.mainWindow ? hooks.mainWindow() : nullptr;
}

CHelpContextScope::CHelpContextScope(const AdminHooks& hooks, unsigned context)
    : m_hooks(hooks)
{
    if (m_hooks.setCurrentHelpContext)
        m_hooks.setCurrentHelpContext(context);
}

CHelpContextScope::~CHelpContextScope()
{
    // Resets to 0 instead of the context set before, so an inner scope that ends also clears an
    // outer one's topic.
    if (m_hooks.setCurrentHelpContext)
        m_hooks.setCurrentHelpContext(0);
}

void ShowDialogHelp(const AdminHooks& hooks, unsigned context)
{
    if (hooks.setCurrentHelpContext)
        hooks.setCurrentHelpContext(context);
    if (hooks.showHelp)
        hooks.showHelp(context);
}

}  // namespace wayfend
