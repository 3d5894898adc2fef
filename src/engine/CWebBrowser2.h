// CWebBrowser2: the browser control of the program's views, on one WebKitWebView.
#pragma once

#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <string>

namespace wayfend {

class CWebBrowser2 {
public:
    CWebBrowser2();
    ~CWebBrowser2();
    CWebBrowser2(const CWebBrowser2&) = delete;
    CWebBrowser2& operator=(const CWebBrowser2&) = delete;

    // The view as a gtkmm widget, to be packed into a window.
    Gtk::Widget& Widget() { return *m_pWidget; }
    WebKitWebView* View() { return m_pView; }

    void Navigate(const std::string& url);
    std::string GetLocationURL() const;

private:
    WebKitWebView* m_pView = nullptr;  // owned through m_pWidget
    Gtk::Widget* m_pWidget = nullptr;
};

}  // namespace wayfend
