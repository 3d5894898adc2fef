#include "engine/WebContext.h"

namespace wayfend {

WebKitWebContext* GetWebContext()
{
    static WebKitWebContext* context = [] {
        WebKitWebContext* created = webkit_web_context_new();
        // Pages run in a bubblewrap sandbox: a hostile page that breaks the web process still
        // cannot read the program folder's files or the user's home.
        webkit_web_context_set_sandbox_enabled(created, TRUE);
        webkit_web_context_set_cache_model(created, WEBKIT_CACHE_MODEL_WEB_BROWSER);
        return created;
    }();
    return context;
}

}  // namespace wayfend
