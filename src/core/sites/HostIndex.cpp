// The host index of the sites list: the keys of every website's URL, from which admission
// answers. It is rebuilt whole from the websites, with the list's file-URL preference of the moment (a
// local folder has a key only while local files may be shown); a key admitted on top of them
// lasts until the next rebuild.
#include "core/sites/SitesList.h"

#include "core/settings/Scrambler.h"
#include "core/sites/Admission.h"

namespace wayfend {

namespace {

using HostKeys = std::set<std::string, std::less<>>;

// Adds a key through the bounded field copy of the index's width. A key too long for the field
// is left out rather than cut: no URL asked about reduces to the cut form of a longer key, while
// a folder could be named exactly like the cut text and be admitted in its place.
void AddHostKey(HostKeys& index, const std::string& key)
{
    if (key.empty())
        return;
    std::string field = CopyField(key, kHostKeySize);
    if (field == key)
        index.insert(std::move(field));
}

}  // namespace

void CSitesList::RebuildHostIndex()
{
    hostIndex.clear();
    for (const auto& [id, site] : sites)
        AddHostKey(hostIndex, NormalizeUrl(site.url, FileUrlsPreference(), &domainMemo).key);
    NoteIndexChange();
}

void CSitesList::AdmitExtraUrl(std::string_view url)
{
    AddHostKey(hostIndex, NormalizeUrl(url, FileUrlsPreference(), &domainMemo).key);
    NoteIndexChange();
}

}  // namespace wayfend
