// The process-wide values of the page views, which the frame and the sites tree read and
// write: the current browser view and document, the website to open, the status text, which
// local page the HTML view shows, and the print and wait-cursor flags.
#pragma once

#include <string>

namespace wayfend {

class CWFDBrowseView;
class CWFDBrowseDoc;

// The current browser view (none while it does not exist) and its document.
extern CWFDBrowseView* g_pBrowserView;
extern CWFDBrowseDoc* g_pBrowseDoc;
// The website that command 1025 opens; the sites tree writes it when a website is selected.
extern std::string g_strPendingUrl;
// The page's status text; the frame's command 1026 copies it into the status bar.
extern std::string g_strStatusText;
// Which page the HTML view shows: 1 the welcome page, any other value none.
extern int g_nHtmlPageSelector;
inline constexpr int kHtmlWelcomePage = 1;
inline constexpr int kHtmlNoPage = 0;
// Whether the browser view began a wait cursor for a download.
extern bool g_bWaitCursorShown;

}  // namespace wayfend
