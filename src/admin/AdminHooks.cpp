/*
 * Keeps one program-wide set of callbacks, which SetAdminHooks replaces as a whole. GetAdminHooks
 * hands out the live set, so its callers test a hook before calling it.
 */
#include "admin/AdminHooks.h"

namespace wayfend {

namespace {
AdminHooks g_hooks;
}

void SetAdminHooks(AdminHooks hooks)
{
    g_hooks = std::move(hooks);
}

const AdminHooks& GetAdminHooks()
{
    return g_hooks;
}

Gtk::Window* AdminDialogParent()
{
    return g_hooks.mainWindow ? g_hooks.mainWindow() : nullptr;
}

CHelpContextScope::CHelpContextScope(unsigned context)
{
    if (g_hooks.setCurrentHelpContext)
        g_hooks.setCurrentHelpContext(context);
}

// Sets 0, not the context that was current before the scope.
CHelpContextScope::~CHelpContextScope()
{
    if (g_hooks.setCurrentHelpContext)
        g_hooks.setCurrentHelpContext(0);
}

}  // namespace wayfend
