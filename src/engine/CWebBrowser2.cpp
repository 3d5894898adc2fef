#include "engine/CWebBrowser2.h"

#include "engine/WebContext.h"

namespace wayfend {

CWebBrowser2::CWebBrowser2()
{
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    m_pView = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", GetWebContext(), "settings", settings, nullptr));
    g_object_unref(settings);
    // We hold our own reference; the container that packs the widget holds another.
    g_object_ref_sink(m_pView);
    m_pWidget = Glib::wrap(GTK_WIDGET(m_pView));
}

CWebBrowser2::~CWebBrowser2()
{
    g_object_unref(m_pView);
}

void CWebBrowser2::Navigate(const std::string& url)
{
    webkit_web_view_load_uri(m_pView, url.c_str());
}

std::string CWebBrowser2::GetLocationURL() const
{
    const gchar* uri = webkit_web_view_get_uri(m_pView);
    return uri ? uri : "";
}

}  // namespace wayfend
