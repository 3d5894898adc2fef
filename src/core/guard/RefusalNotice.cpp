#include "core/guard/RefusalNotice.h"

namespace wayfend {

std::string RefusalNoticeText(const RefusalNotice& notice, FileUrls fileUrls)
{
    switch (notice.kind) {
    case RefusalKind::NotListed: {
        const std::string key = NormalizeUrl(notice.url, fileUrls).key;
        if (key.empty())
            return "This address is not on the list of websites.";
        return "This website is not on the list: " + key;
    }
    case RefusalKind::LocalFiles: return "Local files are switched off.";
    case RefusalKind::Popup: return "A popup was blocked.";
    case RefusalKind::SearchEngine: return "Search engines are not allowed.";
    case RefusalKind::Download: return "Downloading or saving files is not allowed.";
    case RefusalKind::Printing: return "Printing is switched off.";
    case RefusalKind::MailTo: return "E-mail links are switched off.";
    case RefusalKind::MailPage: return "Sending this page to somebody is not allowed.";
    case RefusalKind::Bookmark: return "Bookmarks are not allowed.";
    case RefusalKind::FileChooser: return "Choosing files on this computer is not allowed.";
    }
    return "This address is not on the list of websites.";
}

}  // namespace wayfend
