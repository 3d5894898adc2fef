// The sites list: the websites users may visit, each with a group, a title and an address,
// ordered by id, read from and written to the scrambled sites list file, and the host index
// from which admission answers whether a URL is allowed.
#pragma once

#include "core/sites/Admission.h"
#include "core/support/FileSave.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace wayfend {

struct CAppSettings;

// Field sizes of a website, terminator included, as the file format fixes them.
inline constexpr std::size_t kGroupSize = 30;
inline constexpr std::size_t kTitleSize = 100;
inline constexpr std::size_t kUrlSize = 256;
// Lines of this length or more are not website lines.
inline constexpr std::size_t kMaxSitesLine = 400;
// Ids must fit in 15 bits: the tree keeps them in the upper half of an item's data. The list
// therefore holds at most this many websites; ids never go beyond it.
inline constexpr int kMaxSiteId = 32767;
// A line of the file that starts with this character is a comment.
inline constexpr char kSitesCommentMark = ';';

struct SiteRecord {
    int id = 0;  // 1 and up; 0 until an id is assigned
    std::string group;
    std::string title;
    std::string url;

    bool operator==(const SiteRecord&) const = default;
};

// What became of one line of the decoded sites list text.
enum class SiteLine {
    Taken,
    Comment,
    TooLong,           // kMaxSitesLine characters or more
    LeadingTab,        // no group
    FewerThanTwoTabs,
    EmptyGroup,        // empty once trailing blanks are gone
    EmptyTitle,
    EmptyUrl,
    ListFull,          // a website line after the kMaxSiteId-th
};

// A short English reason for a line that was not taken ("fewer than two tabs").
const char* DescribeSiteLine(SiteLine verdict);

// The line rules of the sites list file: fills the group, title and url of `site` (its id is
// left alone) from one decoded line without line ends, and says whether the line is a website.
SiteLine ParseSiteLine(std::string_view line, SiteRecord& site);

// Group names match without regard to letter case, and only letter case (sites/LetterCase.h),
// wherever groups are compared.
bool GroupNamesEqual(std::string_view a, std::string_view b);

// Something that lists texts and finds one ignoring letter case: the drop-down list of a
// dialog, behind the toolkit layer.
class IGroupCombo {
public:
    virtual ~IGroupCombo() = default;
    virtual void ResetContent() = 0;
    // The index of the entry equal to the text ignoring case, or -1.
    virtual int FindStringExact(std::string_view text) const = 0;
    virtual void AddString(std::string_view text) = 0;
};

class CSitesList {
public:
    // A list without settings gives local folders no key, as a refused file-URL preference does.
    CSitesList();
    // The list's host index follows the file-URL preference of these settings at every rebuild.
    explicit CSitesList(const CAppSettings& settings);
    ~CSitesList();
    CSitesList(const CSitesList&) = delete;
    CSitesList& operator=(const CSitesList&) = delete;

    int Load(const std::string& path);
    // Writes the list whole, as it is (an import); SaveEdit compares with the file first.
    int Save(const std::string& path, bool reload);

    // An administrator's edit, made once more on the list as the file now holds it: an empty
    // text when it was made, else why it no longer applies ("the website 'News' is no longer
    // in it").
    using EditAgain = std::function<std::string(CSitesList&)>;
    // Saves an edit made on the list in memory, holding the file's lock from its read to the
    // save, and reads the file back (1). When the file changed since it was loaded (another
    // program's edit), the list takes in the file as it is now and `again` makes the edit on it
    // before it is saved; `takenIn` is then set, and on any failure the list holds the file as
    // it is now, without the edit. 0, with the reason in LastSaveProblem(), when nothing was
    // saved.
    int SaveEdit(const std::string& path, const EditAgain& again, bool& takenIn);

    // Told about every line of a load, in file order, with what became of it.
    using LineObserver = std::function<void(std::string_view line, SiteLine verdict)>;
    // Load from decoded text: the file's content once unscrambled, or a plain text.
    int LoadDecodedText(std::string_view text, const LineObserver& observer = {});

    int GetSite(int id, SiteRecord& site) const;
    // 1 when the website was added; 0 when its id is taken or out of range, or the list is
    // full (the list is then unchanged and a record that had id 0 keeps it).
    int InsertSite(SiteRecord& site);
    int ReplaceSite(int id, SiteRecord site);
    int RemoveSite(int id);
    void Clear();
    // Takes over what another list loaded (its websites, host index and what its load found),
    // as a new load of this list would have given it; the other list is left empty.
    void ReplaceWith(CSitesList&& other);
    // Puts back the websites as Sites() gave them earlier, ids and all, with their host index;
    // what the last load found (its ids, websites left out) stays as it was.
    void RestoreSites(std::map<int, SiteRecord> saved);

    int CountInGroup(std::string_view group) const;
    int DeleteGroup(std::string_view group);
    int GroupExistsElsewhere(std::string_view newName, std::string_view oldName) const;
    int MoveGroup(std::string_view oldName, std::string_view newName);
    int FillGroupCombo(IGroupCombo& combo) const;

    // The admission index (sites/HostIndex.cpp).
    void RebuildHostIndex();
    void AdmitExtraUrl(std::string_view url);
    bool HasHostKey(const std::string& key) const { return hostIndex.count(key) != 0; }
    // Changes with every change of the host index, so that an answer kept from the index is
    // known to be stale.
    std::uint64_t IndexRevision() const { return indexRevision; }
    // The file-URL preference the host index is built with.
    FileUrls FileUrlsPreference() const;

    // Admission's answers for the last web addresses asked about of this list, the one asked
    // for last first; each holds while the index keeps the revision it was given under
    // (sites/Admission.cpp).
    struct KeptAnswer {
        std::string url;
        std::uint64_t revision = 0;
        bool allowed = false;
    };
    using KeptAnswers = std::array<KeptAnswer, 2>;
    KeptAnswers& KeptWebAnswers() const { return keptWebAnswers; }
    // The registrable domains that the index and admission worked out for this list.
    CDomainMemo& DomainMemo() const { return domainMemo; }

    bool IsLoaded() const { return loaded; }
    int LastLoadedId() const { return lastLoadedId; }
    // The website lines of the last load that were left out because the list was full. A list
    // cut at load must not be saved: the save would drop them from the file.
    int LeftOutAtLoad() const { return leftOutAtLoad; }
    bool IsFull() const { return static_cast<int>(sites.size()) >= kMaxSiteId; }
    // Why the last load read no list from its file (it cannot be read, or it was cut inside a
    // line): empty when it read the file, which may hold no valid line. A list that could not
    // be read is no empty list, and must not be saved as one.
    const std::string& ReadProblem() const { return readProblem; }
    // What the last load saw of the file.
    const FileStamp& Stamp() const { return stamp; }
    // Why the last save that failed did.
    const SaveProblem& LastSaveProblem() const { return saveProblem; }
    const std::map<int, SiteRecord>& Sites() const { return sites; }
    const std::set<std::string, std::less<>>& HostIndex() const { return hostIndex; }

private:
    void TakeIn(const FileRead& read);
    std::optional<std::string> FileText() const;
    int FreshId() const;
    bool CanAdd(const SiteRecord& site) const;
    void NoteIndexChange();

    bool loaded = false;
    int lastLoadedId = 0;
    int leftOutAtLoad = 0;
    std::string readProblem;
    FileStamp stamp;
    SaveProblem saveProblem;
    std::map<int, SiteRecord> sites;
    std::set<std::string, std::less<>> hostIndex;
    std::uint64_t indexRevision = 0;
    const CAppSettings* settings = nullptr;
    mutable KeptAnswers keptWebAnswers;
    mutable CDomainMemo domainMemo;
};

}  // namespace wayfend
