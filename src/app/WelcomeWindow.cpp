/*
 * Builds a window around one browser view and sends it to the configured welcome page, be it a web
 * address or a local file that exists.
 */
#include "app/WelcomeWindow.h"

#include "settings/AppSettings.h"
#include "support/FileUtils.h"
#include "support/PageTargets.h"
#include "toolkit/Utf8.h"

namespace wayfend {

WelcomeWindow::WelcomeWindow()
{
    set_title(ToDisplayText(displayName));
    set_default_size(1024, 768);
    add(m_browser.Widget());
    PageTarget page = ResolvePageTarget(AppSettings.welcomeUrl);
    // A missing welcome file shows nothing.
    if (page.isWebAddress || FileExists(page.target))
        m_browser.Navigate(ToLoadableUrl(page));
}

}  // namespace wayfend
