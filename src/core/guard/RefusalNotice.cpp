/*
 * Puts a refusal into one translated sentence, in which only a website off the list is named, by
 * the key NormalizeUrl reads from its address.
 */
#include "core/guard/RefusalNotice.h"

#include "core/support/Translation.h"

namespace wayfend {

std::string RefusalNoticeText(const RefusalNotice& notice, FileUrls fileUrls)
{
    switch (notice.kind) {
    case RefusalKind::NotListed: {
        const std::string key = NormalizeUrl(notice.url, fileUrls).key;
        // With an empty key the naming sentence would end in a bare colon.
        if (key.empty())
            return _("This address is not on the list of websites.");
        return FormatText(_("This website is not on the list: %1"), {key});
    }
    case RefusalKind::LocalFiles: return _("Local files are switched off.");
    case RefusalKind::Popup: return _("A popup was blocked.");
    case RefusalKind::SearchEngine: return _("Search engines are not allowed.");
    case RefusalKind::Download: return _("Downloading or saving files is not allowed.");
    case RefusalKind::Printing: return _("Printing is switched off.");
    case RefusalKind::MailTo: return _("E-mail links are switched off.");
    case RefusalKind::MailPage: return _("Sending this page to somebody is not allowed.");
    case RefusalKind::Bookmark: return _("Bookmarks are not allowed.");
    case RefusalKind::FileChooser: return _("Choosing files on this computer is not allowed.");
    }
    // With no default label, a compiler can warn of a kind that lacks a case; a value outside the
    // enumeration still gets the general words.
    return _("This address is not on the list of websites.");
}

}  // namespace wayfend
