#include "core/sites/SitesList.h"

#include "core/settings/AppSettings.h"
#include "core/settings/Scrambler.h"
#include "core/sites/Admission.h"
#include "core/sites/LetterCase.h"
#include "core/support/FileUtils.h"
#include "core/support/Translation.h"

#include <glib.h>

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

namespace wayfend {


namespace {

// The longest line Save writes for fields within their widths: group, tab, title, tab, url,
// CR LF. Only a hint for the buffer; longer fields still fit.
constexpr std::size_t kLongestSavedLine = (kGroupSize - 1) + 1 + (kTitleSize - 1) + 1 + (kUrlSize - 1) + 2;

// One field of a website line: the bounded copy, then without trailing blanks.
std::string TakeField(std::string_view text, std::size_t size)
{
    std::string field = CopyField(text, size);
    TrimTrailingSpaces(field);
    return field;
}

// The url runs to the next tab or line end.
bool IsUrlEnd(char c)
{
    return c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

const char* DescribeSiteLine(SiteLine verdict)
{
    switch (verdict) {
    case SiteLine::Taken:
        return N_("taken");
    case SiteLine::Comment:
        return N_("comment");
    case SiteLine::TooLong:
        return N_("400 characters or more");
    case SiteLine::LeadingTab:
        return N_("begins with a tab (no group)");
    case SiteLine::FewerThanTwoTabs:
        return N_("fewer than two tabs");
    case SiteLine::EmptyGroup:
        return N_("empty group");
    case SiteLine::EmptyTitle:
        return N_("empty title");
    case SiteLine::EmptyUrl:
        return N_("empty url");
    case SiteLine::ListFull:
        return N_("the list is full (32767 websites)");
    }
    return N_("unknown");
}

SiteLine ParseSiteLine(std::string_view line, SiteRecord& site)
{
    if (!line.empty() && line.front() == kSitesCommentMark)
        return SiteLine::Comment;
    if (line.size() >= kMaxSitesLine)
        return SiteLine::TooLong;
    const std::size_t firstTab = line.find('\t');
    if (firstTab == 0)
        return SiteLine::LeadingTab;
    if (firstTab == std::string_view::npos)
        return SiteLine::FewerThanTwoTabs;
    const std::size_t secondTab = line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos)
        return SiteLine::FewerThanTwoTabs;

    // The url ends at a third tab; whatever follows it is ignored.
    std::string_view url = line.substr(secondTab + 1);
    url = url.substr(0, static_cast<std::size_t>(std::find_if(url.begin(), url.end(), IsUrlEnd) - url.begin()));

    std::string group = TakeField(line.substr(0, firstTab), kGroupSize);
    std::string title = TakeField(line.substr(firstTab + 1, secondTab - firstTab - 1), kTitleSize);
    std::string address = TakeField(url, kUrlSize);
    if (group.empty())
        return SiteLine::EmptyGroup;
    if (title.empty())
        return SiteLine::EmptyTitle;
    if (address.empty())
        return SiteLine::EmptyUrl;
    site.group = std::move(group);
    site.title = std::move(title);
    site.url = std::move(address);
    return SiteLine::Taken;
}

bool GroupNamesEqual(std::string_view a, std::string_view b)
{
    return EqualIgnoringLetterCase(a, b);
}

CSitesList::CSitesList()
{
    NoteIndexChange();
}

CSitesList::CSitesList(const CAppSettings& settings)
    : settings(&settings)
{
    NoteIndexChange();
}

CSitesList::~CSitesList() = default;

FileUrls CSitesList::FileUrlsPreference() const
{
    return settings ? FileUrlsSetting(*settings) : FileUrls::Refused;
}

void CSitesList::Clear()
{
    sites.clear();
    hostIndex.clear();
    NoteIndexChange();
}

void CSitesList::NoteIndexChange()
{
    ++indexRevision;
}

void CSitesList::ReplaceWith(CSitesList&& other)
{
    sites = std::move(other.sites);
    hostIndex = std::move(other.hostIndex);
    loaded = other.loaded;
    lastLoadedId = other.lastLoadedId;
    leftOutAtLoad = other.leftOutAtLoad;
    readProblem = std::move(other.readProblem);
    stamp = std::move(other.stamp);
    NoteIndexChange();
    other.Clear();
    other.loaded = false;
    other.lastLoadedId = other.leftOutAtLoad = 0;
    other.readProblem.clear();
    other.stamp = FileStamp();
}

void CSitesList::RestoreSites(std::map<int, SiteRecord> saved)
{
    sites = std::move(saved);
    RebuildHostIndex();
}

int CSitesList::Load(const std::string& path)
{
    Clear();
    loaded = false;
    lastLoadedId = 0;
    leftOutAtLoad = 0;
    readProblem.clear();
    stamp = FileStamp();
    if (path.empty())
        return 0;
    // What an interrupted save left beside the file goes as the file is read.
    TakeIn(ReadRegularFile(path));
    return loaded ? 1 : 0;
}

void CSitesList::TakeIn(const FileRead& read)
{
    LoadDecodedText({});
    readProblem.clear();
    stamp = FileStamp();
    if (!read.bytes) {
        readProblem = read.error;
        return;
    }
    stamp = read.stamp;
    std::string text = *read.bytes;
    UnscrambleText(text);
    // A cut file is unreadable, never a shorter list: a save would drop what was cut off.
    if (!EndsWithLineEnd(text)) {
        readProblem = _(kFileEndsInsideALine);
        return;
    }
    LoadDecodedText(text);
}

int CSitesList::LoadDecodedText(std::string_view text, const LineObserver& observer)
{
    Clear();
    loaded = false;
    lastLoadedId = 0;
    leftOutAtLoad = 0;
    ForEachLine(text, [&](std::string_view line) {
        SiteRecord site;
        SiteLine verdict = ParseSiteLine(line, site);
        // Ids must stay within 15 bits, so website lines beyond the last usable id are left
        // out rather than numbered past it.
        if (verdict == SiteLine::Taken && lastLoadedId >= kMaxSiteId) {
            verdict = SiteLine::ListFull;
            ++leftOutAtLoad;
        }
        if (verdict == SiteLine::Taken) {
            site.id = ++lastLoadedId;
            InsertSite(site);
        }
        if (observer)
            observer(line, verdict);
    });
    loaded = lastLoadedId > 0;
    if (loaded)
        RebuildHostIndex();
    return loaded ? 1 : 0;
}

std::optional<std::string> CSitesList::FileText() const
{
    std::string text;
    try {
        text.reserve(sites.size() * kLongestSavedLine);
        for (const auto& [id, site] : sites) {
            AppendField(text, site.group, FieldEnd::Tab);
            AppendField(text, site.title, FieldEnd::Tab);
            AppendField(text, site.url, FieldEnd::LineEnd);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    ScrambleText(text);
    return text;
}

int CSitesList::Save(const std::string& path, bool reload)
{
    saveProblem = SaveProblem();
    // The websites a load left out are in the file only; saving what memory holds would drop
    // them for good.
    if (leftOutAtLoad > 0)
        return 0;
    std::optional<std::string> text = FileText();
    if (!text) {
        saveProblem = SaveProblemOf(ENOMEM);
        return 0;
    }
    // The file is replaced whole or not at all: a failed save leaves the old list readable.
    if (!ReplaceFileContents(path, *text)) {
        saveProblem = SaveProblemOf(errno);
        return 0;
    }
    if (reload)
        Load(path);
    return 1;
}

int CSitesList::SaveEdit(const std::string& path, const EditAgain& again, bool& takenIn)
{
    saveProblem = SaveProblem();
    takenIn = false;
    if (leftOutAtLoad > 0)
        return 0;
    {
        CFileChange change(path);
        if (!change.Ready()) {
            saveProblem = SaveProblemOf(change.Errno());
            return 0;
        }
        const FileRead& now = change.Current();
        if (now.stamp != stamp) {
            // Another program changed the file since it was read: its list is the one edited,
            // so its changes stay. A file that is gone, cut or too long to keep takes no edit.
            CSitesList current;
            current.TakeIn(now);
            if (!now.bytes || !current.readProblem.empty() || current.leftOutAtLoad > 0) {
                saveProblem = {SaveFailure::FileChanged,
                    !now.bytes                         ? std::string(_("the file is gone"))
                        : !current.readProblem.empty() ? current.readProblem
                                                       : std::string(_("it now holds more websites than Wayfend keeps"))};
                return 0;
            }
            TakeIn(now);
            takenIn = true;
            if (std::string why = again(*this); !why.empty()) {
                saveProblem = {SaveFailure::FileChanged, std::move(why)};
                TakeIn(now);
                return 0;
            }
        }
        std::optional<std::string> text = FileText();
        if (!text || !change.Replace(*text)) {
            saveProblem = SaveProblemOf(text ? errno : ENOMEM);
            if (takenIn)
                TakeIn(now);
            return 0;
        }
    }
    // The lock is let go before the file is read back, as every read takes it.
    Load(path);
    return 1;
}

int CSitesList::GetSite(int id, SiteRecord& site) const
{
    auto it = sites.find(id);
    if (it == sites.end())
        return -1;
    site = it->second;
    return id;
}

int CSitesList::FreshId() const
{
    // The smallest free id from the number of websites plus one; ids below that are reused
    // only when every id above is taken, so an id never passes kMaxSiteId.
    auto firstFreeFrom = [this](int start) {
        int id = start;
        for (auto it = sites.lower_bound(start); it != sites.end() && it->first == id; ++it)
            ++id;
        return id;
    };
    const int count = static_cast<int>(sites.size());
    if (count >= kMaxSiteId)
        return 0;
    int id = firstFreeFrom(count + 1);
    if (id > kMaxSiteId)
        id = firstFreeFrom(1);
    return id;
}

bool CSitesList::CanAdd(const SiteRecord& site) const
{
    if (site.id == 0)
        return static_cast<int>(sites.size()) < kMaxSiteId;
    return site.id > 0 && site.id <= kMaxSiteId && sites.count(site.id) == 0;
}

int CSitesList::InsertSite(SiteRecord& site)
{
    if (!CanAdd(site))
        return 0;
    if (site.id == 0)
        site.id = FreshId();
    sites.emplace(site.id, site);
    return 1;
}

int CSitesList::ReplaceSite(int id, SiteRecord site)
{
    auto it = sites.find(id);
    if (it == sites.end())
        return 0;
    // A record that cannot take the old one's place (its own id belongs to another website)
    // leaves the list as it was, instead of losing the website it was meant to replace.
    SiteRecord previous = std::move(it->second);
    sites.erase(it);
    if (!InsertSite(site)) {
        sites.emplace(id, std::move(previous));
        return 0;
    }
    RebuildHostIndex();
    return 1;
}

int CSitesList::RemoveSite(int id)
{
    if (sites.erase(id) == 0)
        return 0;
    RebuildHostIndex();
    return 1;
}

int CSitesList::CountInGroup(std::string_view group) const
{
    return static_cast<int>(std::count_if(
        sites.begin(), sites.end(), [group](const auto& entry) { return GroupNamesEqual(entry.second.group, group); }));
}

int CSitesList::DeleteGroup(std::string_view group)
{
    // The name may be a website's own group text, which the removal frees: compare with a copy.
    const std::string name(group);
    std::erase_if(sites, [&name](const auto& entry) { return GroupNamesEqual(entry.second.group, name); });
    RebuildHostIndex();
    return 1;
}

int CSitesList::GroupExistsElsewhere(std::string_view newName, std::string_view oldName) const
{
    for (const auto& [id, site] : sites) {
        if (GroupNamesEqual(site.group, newName) && !GroupNamesEqual(site.group, oldName))
            return 0;
    }
    return 1;
}

int CSitesList::MoveGroup(std::string_view oldName, std::string_view newName)
{
    const std::string from(oldName);
    const std::string to(newName);
    // The members are chosen before any is changed, so a website whose new name still matches
    // the old one (news to News) is not visited twice.
    std::vector<int> members;
    for (const auto& [id, site] : sites) {
        if (GroupNamesEqual(site.group, from))
            members.push_back(id);
    }
    for (int id : members) {
        SiteRecord site = sites.at(id);
        site.group = to;
        if (!ReplaceSite(id, std::move(site)))
            return 0;
    }
    return 1;
}

int CSitesList::FillGroupCombo(IGroupCombo& combo) const
{
    combo.ResetContent();
    int added = 0;
    for (const auto& [id, site] : sites) {
        if (combo.FindStringExact(site.group) < 0) {
            combo.AddString(site.group);
            ++added;
        }
    }
    return added;
}

}  // namespace wayfend
