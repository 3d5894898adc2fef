// The notices of refusals: what the views tell the user, at the top of the page, of a refusal
// they meet, each kind in its own words. The guards note the kind in their decisions; the views
// show the text for a few seconds.
#pragma once

#include "core/sites/Admission.h"

#include <string>

namespace wayfend {

// The kinds of refusal the views tell the user of at the top of the page, each in its own words
// (RefusalNoticeText).
enum class RefusalKind {
    NotListed,     // the website is not on the list
    LocalFiles,    // a local file while local files are switched off
    Popup,         // the popup rule
    SearchEngine,  // the search-engine rule
    Download,      // a program or archive, a file the view cannot show, a file the page made
    Printing,      // printing is switched off
    MailTo,        // e-mail links are switched off
    MailPage,      // a script that mails or messages the page
    Bookmark,      // a bookmarking script
    FileChooser,   // a page's file chooser
};

struct RefusalNotice {
    RefusalKind kind = RefusalKind::NotListed;
    // The address refused, as asked; empty when there is none to name.
    std::string url;
};

// How long a view shows a notice.
inline constexpr unsigned kRefusalNoticeShownMs = 5000;

// The notice's words. A website off the list is named by its host key, as admission judged it.
std::string RefusalNoticeText(const RefusalNotice& notice, FileUrls fileUrls);

}  // namespace wayfend
