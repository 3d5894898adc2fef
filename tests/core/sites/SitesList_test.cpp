// The sites list and its file: the line rules, field cuts, ids of loads and inserts, the group
// operations, the host index kept in step with the websites, and saves that replace the file
// whole or leave the old one untouched.
#include "tests/core/support/ScrambledText.h"
#include "tests/core/support/TempDir.h"
#include "core/settings/Scrambler.h"
#include "core/sites/SitesList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wayfend {
namespace {

using test::ReadBytes;
using test::Scrambled;
using test::TempDir;


// Runs CSitesList on scrambled files in temporary folders and on decoded text, and compares ids,
// fields, file bytes and the host index with what is expected. LoadedList scrambles plain text,
// writes it and loads it back, so the tests using it pass through the decoding. Site makes
// records, while IdsOf and TitlesOf flatten the map in id order. FreshIndexOf builds the host
// index a second way, from a copy, as a measure for the index the list keeps itself. Loads,
// replacements, removals and group operations refresh that index; an insert leaves it stale until
// a rebuild or reload.
SiteRecord Site(int id, std::string group, std::string title, std::string url)
{
    return SiteRecord{id, std::move(group), std::move(title), std::move(url)};
}

// Gaps left by removals stay visible, because the ids come straight from the map's keys in rising
// order.
std::vector<int> IdsOf(const CSitesList& list)
{
    std::vector<int> ids;
    for (const auto& [id, site] : list.Sites())
        ids.push_back(id);
    return ids;
}

// Tells which records survived, and in which order, even where a reload has given them new ids.
std::vector<std::string> TitlesOf(const CSitesList& list)
{
    std::vector<std::string> titles;
    for (const auto& [id, site] : list.Sites())
        titles.push_back(site.title);
    return titles;
}

// The host index a list of the same websites gets when it is built afresh.
std::set<std::string, std::less<>> FreshIndexOf(const CSitesList& list)
{
    // The copy starts empty and never goes through a file, so its index depends on nothing but the
    // websites handed to it.
    CSitesList copy;
    // Bound by value: the source list is const, while InsertSite wants a record it can write an id
    // into. The records have their ids already and keep them.
    for (auto [id, site] : list.Sites())
        copy.InsertSite(site);
    // Inserting does not touch the index, so without this call the result would lack the copied
    // websites.
    copy.RebuildHostIndex();
    return copy.HostIndex();
}

// A sites list file with the given decoded text, and a list loaded from it.
struct LoadedList {
    // Writing happens in the initialiser of `path` and loading in the body, so the file is
    // complete before the list opens it.
    explicit LoadedList(const std::string& plain)
        : path(dir.Write("wayfend.wfd", Scrambled(plain)))
    {
        list.Load(path);
    }
    // Must stay declared before `path`: members are initialised in the order of declaration, and
    // the path comes from a write into this folder. It also lives as long as the list, so a test
    // can save to `path` again.
    TempDir dir;
    std::string path;
    CSitesList list;
};

// The load gives Wikipedia 1, NASA 2 and Khan Academy 3; several tests below rely on these ids.
const std::string kThreeSites = "Reference\tWikipedia\thttps://www.wikipedia.org/\r\n"
                                "Science\tNASA\thttps://www.nasa.gov/\r\n"
                                "Learning\tKhan Academy\thttps://www.khanacademy.org/\r\n";

// --- Line ends ---

TEST(SitesListFile, AnyMixOfLineEndsReadsLikeCrLf)
{
    // Bare LF, bare CR, and a mix that also holds empty lines. The empty lines must take no id, or
    // NASA would move from 2 to 3 or further.
    const char* variants[] = {
        "Reference\tWikipedia\thttps://www.wikipedia.org/\nScience\tNASA\thttps://www.nasa.gov/\n"
        "Learning\tKhan Academy\thttps://www.khanacademy.org/\n",
        "Reference\tWikipedia\thttps://www.wikipedia.org/\rScience\tNASA\thttps://www.nasa.gov/\r"
        "Learning\tKhan Academy\thttps://www.khanacademy.org/\r",
        "Reference\tWikipedia\thttps://www.wikipedia.org/\r\n\n\rScience\tNASA\thttps://www.nasa.gov/\n\r"
        "Learning\tKhan Academy\thttps://www.khanacademy.org/\n\r",
    };
    LoadedList reference(kThreeSites);
    // Guards the comparison below: if the reference itself loaded nothing, two empty lists would
    // agree and prove nothing.
    ASSERT_EQ(reference.list.Sites().size(), 3u);
    for (const char* text : variants) {
        LoadedList loaded(text);
        EXPECT_EQ(IdsOf(loaded.list), IdsOf(reference.list));
        for (const auto& [id, site] : reference.list.Sites()) {
            SiteRecord read;
            // GetSite returns the id it found and copies the website out; an assertion keeps a
            // failed read from being compared field by field.
            ASSERT_EQ(loaded.list.GetSite(id, read), id);
            EXPECT_EQ(read.group, site.group);
            EXPECT_EQ(read.title, site.title);
            EXPECT_EQ(read.url, site.url);
        }
    }
}

// --- The rules of one line ---

TEST(SitesListFile, LineRulesDecideWhatEachLineBecomes)
{
    // `expected` counts when the verdict is Taken; the refused lines leave it empty.
    struct Case {
        const char* name;
        std::string line;
        SiteLine verdict;
        SiteRecord expected;  // group, title and url when taken
    };
    // One text at the longest width and one a byte over it, for each field: 29, 99 and 255 bytes
    // are the longest kept whole.
    const std::string g29(29, 'g'), g30(30, 'g');
    const std::string t99(99, 't'), t100(100, 't');
    const std::string u255 = "http://a.example/" + std::string(255 - 17, 'u');
    const std::string u256 = u255 + "u";
    // "G", tab, "T", tab make 4 bytes, and 395 more give a line of 399; line400 adds the one byte
    // that is too many.
    const std::string line399 = "G\tT\t" + std::string(395, 'u');
    const std::string line400 = line399 + "u";
    // A cut field ends up exactly as long as the widest field allowed: 30 becomes 26 + 3 dots =
    // 29, 100 becomes 96 + 3 = 99, and 256 becomes 252 + 3 = 255. Width and line length are
    // separate rules: at 399 bytes the line is taken and its address of 395 is cut, while at 400
    // the whole line is refused. Just blanks at the end of a field go, so leading blanks reach the
    // record.
    const Case cases[] = {
        // Comments, and where the ";" counts.
        {"comment", ";Reference\tWikipedia\thttps://www.wikipedia.org/", SiteLine::Comment, {}},
        {"semicolon inside", "Ref;erence\tW\thttp://w.example/", SiteLine::Taken, Site(0, "Ref;erence", "W", "http://w.example/")},
        // Tabs.
        {"no tab", "Reference Wikipedia", SiteLine::FewerThanTwoTabs, {}},
        {"one tab", "Reference\tWikipedia", SiteLine::FewerThanTwoTabs, {}},
        {"leading tab", "\tWikipedia\thttps://www.wikipedia.org/", SiteLine::LeadingTab, {}},
        {"third tab ends the url", "R\tW\thttp://w.example/\tignored\tmore", SiteLine::Taken, Site(0, "R", "W", "http://w.example/")},
        {"tab at the end", "R\tW\thttp://w.example/\t", SiteLine::Taken, Site(0, "R", "W", "http://w.example/")},
        // Field widths: the longest kept whole, one more cut with dots.
        {"group of 29", g29 + "\tT\tU", SiteLine::Taken, Site(0, g29, "T", "U")},
        {"group of 30", g30 + "\tT\tU", SiteLine::Taken, Site(0, std::string(26, 'g') + "...", "T", "U")},
        {"title of 99", "G\t" + t99 + "\tU", SiteLine::Taken, Site(0, "G", t99, "U")},
        {"title of 100", "G\t" + t100 + "\tU", SiteLine::Taken, Site(0, "G", std::string(96, 't') + "...", "U")},
        {"url of 255", "G\tT\t" + u255, SiteLine::Taken, Site(0, "G", "T", u255)},
        {"url of 256", "G\tT\t" + u256, SiteLine::Taken, Site(0, "G", "T", u256.substr(0, 252) + "...")},
        // Line length.
        {"line of 399", line399, SiteLine::Taken, Site(0, "G", "T", std::string(252, 'u') + "...")},
        {"line of 400", line400, SiteLine::TooLong, {}},
        // Trailing blanks go; tabs are not blanks; a field of blanks is empty.
        {"trailing blanks", "News   \tDaily  \thttp://n.example/ ", SiteLine::Taken, Site(0, "News", "Daily", "http://n.example/")},
        {"leading blanks stay", "  News\t Daily\t http://n.example/", SiteLine::Taken, Site(0, "  News", " Daily", " http://n.example/")},
        {"group of blanks", "   \tDaily\thttp://n.example/", SiteLine::EmptyGroup, {}},
        {"title of blanks", "News\t  \thttp://n.example/", SiteLine::EmptyTitle, {}},
        {"empty title", "News\t\thttp://n.example/", SiteLine::EmptyTitle, {}},
        {"empty url", "News\tDaily\t", SiteLine::EmptyUrl, {}},
        {"url of blanks before a tab", "News\tDaily\t  \thttp://n.example/", SiteLine::EmptyUrl, {}},
    };
    for (const Case& c : cases) {
        SiteRecord parsed;
        // The parser is tried alone first, so a failure here points to the line rules and not to
        // the file or the numbering.
        EXPECT_EQ(ParseSiteLine(c.line, parsed), c.verdict) << c.name;

        // The same line in a file, after a good line that must survive it.
        LoadedList loaded("Keep\tFirst\thttp://k.example/\r\n" + c.line + "\r\n");
        const bool taken = c.verdict == SiteLine::Taken;
        // Has to stop the test on failure, because at(2) below throws when the website is not
        // there.
        ASSERT_EQ(loaded.list.Sites().size(), taken ? 2u : 1u) << c.name;
        // A refused line uses up no id: the last loaded id stays 1 instead of counting lines.
        EXPECT_EQ(loaded.list.LastLoadedId(), taken ? 2 : 1) << c.name;
        if (taken) {
            // The good line before it holds id 1, so a taken line is always 2 here.
            const SiteRecord& site = loaded.list.Sites().at(2);
            EXPECT_EQ(site.id, 2) << c.name;
            EXPECT_EQ(site.group, c.expected.group) << c.name;
            EXPECT_EQ(site.title, c.expected.title) << c.name;
            EXPECT_EQ(site.url, c.expected.url) << c.name;
        }
    }
}

TEST(SitesListFile, ZeroDigitAndPlaceholderByteBothReadAsZero)
{
    // Uses the constant instead of a literal byte, so the test follows the scrambler if the
    // placeholder changes.
    const std::string placeholder(1, static_cast<char>(scrambler::kPlaceholder));
    // The first website has real zero digits in all three fields, the second a raw placeholder
    // byte in its group. Both must come out as the character '0', so "G" plus the placeholder
    // reads "G0".
    LoadedList loaded("Room 101\tYear 2000\thttp://a.example/0\r\nG" + placeholder + "\tT\thttp://b.example/\r\n");
    ASSERT_EQ(loaded.list.Sites().size(), 2u);
    const SiteRecord& first = loaded.list.Sites().at(1);
    EXPECT_EQ(first.group, "Room 101");
    EXPECT_EQ(first.title, "Year 2000");
    EXPECT_EQ(first.url, "http://a.example/0");
    EXPECT_EQ(loaded.list.Sites().at(2).group, "G0");
}

TEST(SitesListFile, FileWithoutAValidLineGivesAnEmptyList)
{
    struct Case {
        const char* name;
        std::optional<std::string> content;  // none: no file
    };
    const Case cases[] = {
        {"missing file", std::nullopt},
        {"empty file", std::string()},
        {"only comments and bad lines", std::string("; sites\r\nno tabs here\r\n\tT\tU\r\n")},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the file written for one cannot stand in for the missing
        // file of another.
        TempDir dir;
        const std::string path = c.content ? dir.Write("s.wfd", Scrambled(*c.content)) : dir.File("s.wfd");
        CSitesList list;
        // Fills the list and its index first. A load that finds nothing must also clear what was
        // there before, and on a list that started empty that would go unnoticed.
        list.LoadDecodedText(kThreeSites);
        ASSERT_FALSE(list.HostIndex().empty());
        // 0 means that no website was loaded; a missing file and a file without valid lines give
        // the same answer.
        EXPECT_EQ(list.Load(path), 0) << c.name;
        EXPECT_EQ(list.IsLoaded(), 0) << c.name;
        EXPECT_EQ(list.LastLoadedId(), 0) << c.name;
        EXPECT_TRUE(list.Sites().empty()) << c.name;
        EXPECT_TRUE(list.HostIndex().empty()) << c.name;
    }
    CSitesList list;
    // An empty path is accepted and gives 0 like a missing file.
    EXPECT_EQ(list.Load(""), 0);
}

// --- Ids ---

TEST(SitesListIds, LoadNumbersLinesAndInsertTakesTheSmallestFreeIdAboveTheCount)
{
    LoadedList loaded(kThreeSites);
    CSitesList& list = loaded.list;
    EXPECT_EQ(list.IsLoaded(), 1);
    EXPECT_EQ(list.LastLoadedId(), 3);
    EXPECT_EQ(IdsOf(list), (std::vector<int>{1, 2, 3}));

    // Id 0 asks for a fresh one. With three websites the search starts above 3, so the record gets
    // 4.
    SiteRecord fourth = Site(0, "Art", "Louvre", "https://www.louvre.fr/");
    EXPECT_EQ(list.InsertSite(fourth), 1);
    EXPECT_EQ(fourth.id, 4);

    // Leaves 1, 3 and 4, a count of three. The next search starts above 3 again, finds 4 taken and
    // settles on 5; the freed id 2 is not handed out.
    EXPECT_EQ(list.RemoveSite(2), 1);
    EXPECT_EQ(IdsOf(list), (std::vector<int>{1, 3, 4}));
    SiteRecord fifth = Site(0, "Art", "Tate", "https://www.tate.org.uk/");
    EXPECT_EQ(list.InsertSite(fifth), 1);
    EXPECT_EQ(fifth.id, 5);
    EXPECT_EQ(IdsOf(list), (std::vector<int>{1, 3, 4, 5}));
}

TEST(SitesListIds, InsertOfATakenIdDropsTheNewRecord)
{
    LoadedList loaded(kThreeSites);
    // Id 2 already belongs to NASA. An insert does not replace: it returns 0 and the old website
    // stays, so a caller who wants to overwrite must use ReplaceSite.
    SiteRecord clash = Site(2, "Other", "Other", "http://other.example/");
    EXPECT_EQ(loaded.list.InsertSite(clash), 0);
    EXPECT_EQ(loaded.list.Sites().at(2).title, "NASA");
    EXPECT_EQ(loaded.list.Sites().size(), 3u);
}

TEST(SitesListIds, GetSiteOfAMissingIdReturnsMinusOneAndLeavesTheRecord)
{
    LoadedList loaded(kThreeSites);
    // Filled with values no website has, so that a failed read that cleared or partly wrote the
    // record would show.
    SiteRecord out = Site(77, "Untouched", "Untouched", "u");
    EXPECT_EQ(loaded.list.GetSite(9, out), -1);
    EXPECT_EQ(out.id, 77);
    EXPECT_EQ(out.title, "Untouched");
    EXPECT_EQ(loaded.list.GetSite(2, out), 2);
    EXPECT_EQ(out.title, "NASA");
}

TEST(SitesListIds, SaveWithReloadRenumbersInTheOldOrder)
{
    TempDir dir;
    const std::string path = dir.File("s.wfd");
    CSitesList list;
    // The loop copies each record, because elements of a braced list are const and InsertSite
    // writes into what it is given. Ids 1, 3 and 5 are free, so they are kept as asked.
    for (SiteRecord site : {Site(1, "A", "one", "http://1.example/"), Site(3, "A", "three", "http://3.example/"),
             Site(5, "B", "five", "http://5.example/")})
        ASSERT_EQ(list.InsertSite(site), 1);
    // The file holds no ids, so reading it back numbers the lines afresh: 1, 3, 5 become 1, 2, 3
    // in the same order. Any id a caller remembered from before such a save may now belong to
    // another website.
    ASSERT_EQ(list.Save(path, /*reload=*/true), 1);
    EXPECT_EQ(IdsOf(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(TitlesOf(list), (std::vector<std::string>{"one", "three", "five"}));
    EXPECT_EQ(list.LastLoadedId(), 3);
    // Compares the bytes on disk: the saved lines end in CR LF and go through the scrambling.
    EXPECT_EQ(ReadBytes(path),
        Scrambled("A\tone\thttp://1.example/\r\nA\tthree\thttp://3.example/\r\nB\tfive\thttp://5.example/\r\n"));
}

TEST(SitesListIds, SaveWritesFieldsAsTheyAreAndKeepsZeroDigits)
{
    TempDir dir;
    const std::string path = dir.File("s.wfd");
    CSitesList list;
    // Zero digits sit in all three fields, since they are what the scrambling and the placeholder
    // could damage.
    SiteRecord site = Site(0, "Room 101", "Year 2000", "http://a.example/?page=0");
    list.InsertSite(site);
    // With reload the values checked below have been written and read again; without it they would
    // be the records still in memory.
    ASSERT_EQ(list.Save(path, /*reload=*/true), 1);
    ASSERT_EQ(list.Sites().size(), 1u);
    EXPECT_EQ(list.Sites().at(1).group, "Room 101");
    EXPECT_EQ(list.Sites().at(1).url, "http://a.example/?page=0");
}

TEST(SitesListFile, PlainTextTakenAndSavedReadsBackLineForLine)
{
    // Lines end in a bare LF here, while a save writes CR LF, so the bytes cannot be compared
    // directly and the text is taken apart into lines below.
    const std::string plain = "Reference\tWikipedia\thttps://www.wikipedia.org/\n"
                              "Room 101\tYear 2000\thttp://a.example/?page=0\n"
                              "Caf\xc3\xa9s\tLe Z\xc3\xa9ro\thttps://caf\xc3\xa9.example/\n";
    TempDir dir;
    const std::string path = dir.File("s.wfd");
    CSitesList list;
    ASSERT_EQ(list.LoadDecodedText(plain), 1);
    ASSERT_EQ(list.Save(path, /*reload=*/false), 1);

    // Decodes the file by hand instead of loading it, so the check does not rest on the loader's
    // own parsing.
    std::string decoded = ReadBytes(path);
    UnscrambleText(decoded);
    std::string lines;
    // ForEachLine hands over each line without its end; adding "\n" gives the file the same line
    // ends as `plain`.
    ForEachLine(decoded, [&lines](std::string_view line) { lines.append(line).append("\n"); });
    // A placeholder byte left after decoding counts as '0', as it does in a load. The cast matters
    // because char may be signed, and a byte above 127 would then compare as a negative number.
    for (char& c : lines) {
        if (static_cast<unsigned char>(c) == scrambler::kPlaceholder)
            c = '0';
    }
    EXPECT_EQ(lines, plain);
}

TEST(SitesListIds, EmptyListSavesAnEmptyFile)
{
    TempDir dir;
    // Starts with a filled file, so the save has something to empty. Saving an empty list is a
    // valid request that wipes the old content, not an error.
    const std::string path = dir.Write("s.wfd", Scrambled(kThreeSites));
    CSitesList list;
    EXPECT_EQ(list.Save(path, /*reload=*/false), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReadBytes(path), "");
    // 0 here says that no website was found; the save before it succeeded all the same.
    EXPECT_EQ(list.Load(path), 0);
    EXPECT_TRUE(list.Sites().empty());
}

// Ids stay within 15 bits: the tree keeps them in half of an item's data.
TEST(SitesListIds, LoadStopsTakingWebsitesAfterTheLastUsableId)
{
    std::string text;
    // One line more than there are ids: 32768 websites, of which the last finds no id left.
    for (int line = 1; line <= kMaxSiteId + 1; ++line)
        text += "G\tSite " + std::to_string(line) + "\thttp://s" + std::to_string(line) + ".example/\r\n";
    text += "; a comment after the limit\r\n";
    CSitesList list;
    std::vector<SiteLine> verdicts;
    // The callback gets a verdict for each line, refused ones included, which is how a caller can
    // learn what was left out and why.
    list.LoadDecodedText(text, [&](std::string_view, SiteLine verdict) { verdicts.push_back(verdict); });
    EXPECT_EQ(list.LastLoadedId(), kMaxSiteId);
    ASSERT_EQ(list.Sites().size(), static_cast<std::size_t>(kMaxSiteId));
    EXPECT_EQ(list.Sites().rbegin()->first, kMaxSiteId);
    EXPECT_EQ(list.Sites().rbegin()->second.title, "Site 32767");
    // 32768 website lines and one comment make 32769 verdicts, so reading goes on after the list
    // is full.
    ASSERT_EQ(verdicts.size(), static_cast<std::size_t>(kMaxSiteId) + 2);
    EXPECT_EQ(verdicts[kMaxSiteId - 1], SiteLine::Taken);
    EXPECT_EQ(verdicts[kMaxSiteId], SiteLine::ListFull);
    EXPECT_EQ(verdicts[kMaxSiteId + 1], SiteLine::Comment);

    // A full list takes no more websites, and a fresh record keeps id 0.
    EXPECT_TRUE(list.IsFull());
    // A failed insert must leave the id at 0, so that the record does not look as if it were in
    // the list.
    SiteRecord extra = Site(0, "G", "extra", "http://extra.example/");
    EXPECT_EQ(list.InsertSite(extra), 0);
    EXPECT_EQ(extra.id, 0);
}

// A list cut at load is never written back: the save would drop the websites left out.
TEST(SitesListIds, ListCutAtLoadIsNotSavedAndLosesNothing)
{
    std::string text;
    // Three lines above the limit, so three websites are left out.
    for (int line = 1; line <= kMaxSiteId + 3; ++line)
        text += "G\tSite " + std::to_string(line) + "\thttp://s" + std::to_string(line) + ".example/\r\n";
    LoadedList loaded(text);
    const std::string before = ReadBytes(loaded.path);
    EXPECT_EQ(loaded.list.LeftOutAtLoad(), 3);
    // Brings the list below the limit again. The save must still refuse, because what counts is
    // that websites were left out at the load and not whether the list is full now.
    loaded.list.RemoveSite(1);
    // 0 means not saved. A save that went through would have written 32766 websites over a file
    // that holds 32770.
    EXPECT_EQ(loaded.list.Save(loaded.path, /*reload=*/true), 0);
    EXPECT_EQ(ReadBytes(loaded.path), before);

    // A list within the limit loads whole and saves again.
    LoadedList within(kThreeSites);
    EXPECT_EQ(within.list.LeftOutAtLoad(), 0);
    EXPECT_FALSE(within.list.IsFull());
    EXPECT_EQ(within.list.Save(within.path, /*reload=*/true), 1);
}

TEST(SitesListIds, InsertNeverHandsOutAnIdAboveTheLimit)
{
    CSitesList list;
    // Ids 3 .. kMaxSiteId taken: nothing is free above the count, so the gap below is used.
    for (int id = 3; id <= kMaxSiteId; ++id) {
        // An id other than 0 is taken as it is when it is in range and free, which lets the test
        // leave the gap at 1 and 2.
        SiteRecord site = Site(id, "G", "T", "U");
        ASSERT_EQ(list.InsertSite(site), 1);
    }
    // The list now counts 32765 websites, so the search would begin at 32766. That id and 32767
    // are taken, and it turns to the lowest free id below, 1.
    SiteRecord fresh = Site(0, "G", "fresh", "U");
    EXPECT_EQ(list.InsertSite(fresh), 1);
    EXPECT_EQ(fresh.id, 1);

    // Id 2 is still free, so the list is not full and these inserts fail by their range alone. An
    // id of 65536 would not fit into the 16 bits the tree has for it.
    for (int id : {kMaxSiteId + 1, -1, 65536}) {
        SiteRecord outOfRange = Site(id, "G", "T", "U");
        EXPECT_EQ(list.InsertSite(outOfRange), 0) << id;
        EXPECT_EQ(list.Sites().count(id), 0u) << id;
    }
}

// --- Replacing and removing ---

TEST(SitesListEdits, ReplaceAndRemoveReportMissingIds)
{
    LoadedList loaded(kThreeSites);
    // Replacing does not fall back to inserting: with no website 9 there is nothing to replace,
    // and the new record is not added.
    EXPECT_EQ(loaded.list.ReplaceSite(9, Site(9, "G", "T", "U")), 0);
    EXPECT_EQ(loaded.list.RemoveSite(9), 0);
    EXPECT_EQ(IdsOf(loaded.list), (std::vector<int>{1, 2, 3}));
}

TEST(SitesListEdits, ReplaceSitePutsTheRecordUnderItsOwnId)
{
    LoadedList loaded(kThreeSites);
    // Same id in and out, so NASA gives way to ESA and the website keeps its place in the order.
    EXPECT_EQ(loaded.list.ReplaceSite(2, Site(2, "Space", "ESA", "https://www.esa.int/")), 1);
    EXPECT_EQ(loaded.list.Sites().at(2).title, "ESA");

    // A record without an id takes a fresh one in the place of the removed website.
    EXPECT_EQ(loaded.list.ReplaceSite(1, Site(0, "Ref", "Britannica", "https://www.britannica.com/")), 1);
    // Without website 1 the list holds 2 and 3, a count of two. The search starts above 2, finds 3
    // taken and gives Britannica 4, so the replacement moves to the end.
    EXPECT_EQ(IdsOf(loaded.list), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(loaded.list.Sites().at(4).title, "Britannica");
}

TEST(SitesListEdits, ReplaceSiteWithAnIdOfAnotherWebsiteChangesNothing)
{
    LoadedList loaded(kThreeSites);
    // Id 3 belongs to Khan Academy. The clash has to be noticed before website 2 is removed, or
    // NASA would be lost and the new record refused.
    EXPECT_EQ(loaded.list.ReplaceSite(2, Site(3, "Space", "ESA", "https://www.esa.int/")), 0);
    EXPECT_EQ(TitlesOf(loaded.list), (std::vector<std::string>{"Wikipedia", "NASA", "Khan Academy"}));
}

// --- Groups ---

const std::string kGroups = "news\tDaily\thttp://daily.example/\r\n"
                            "Sport\tScores\thttp://scores.example/\r\n"
                            "NEWS\tWeekly\thttp://weekly.example/\r\n"
                            "News\tMonthly\thttp://monthly.example/\r\n"
                            "Art\tLouvre\thttps://www.louvre.fr/\r\n";

TEST(SitesListGroups, GroupsMatchIgnoringLetterCase)
{
    LoadedList loaded(kGroups);
    // The text spells the group "news", "NEWS" and "News"; the three count as one group whichever
    // spelling is asked for.
    EXPECT_EQ(loaded.list.CountInGroup("News"), 3);
    EXPECT_EQ(loaded.list.CountInGroup("sport"), 1);
    EXPECT_EQ(loaded.list.CountInGroup("Music"), 0);

    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // The blank in "News " makes another name. A load cuts trailing blanks from the group, but the
    // comparison does not, so a name from elsewhere has to be trimmed first.
    const Case cases[] = {
        {"News", "nEWS", true},
        {"News", "News ", false},
        {"Städte", "STÄDTE", true},
        {"Städte", "Stadte", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupNamesEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(SitesListGroups, DeleteGroupRemovesEveryWebsiteOfTheGroup)
{
    LoadedList loaded(kGroups);
    // The name handed in is the text of a website that the deletion removes.
    EXPECT_EQ(loaded.list.DeleteGroup(loaded.list.Sites().at(1).group), 1);
    // All three spellings of the group are gone although the call returned 1, so the result tells
    // of success and is no count of removed websites.
    EXPECT_EQ(TitlesOf(loaded.list), (std::vector<std::string>{"Scores", "Louvre"}));
}

TEST(SitesListGroups, GroupExistsElsewhereOnlyForAnotherGroupsName)
{
    LoadedList loaded(kGroups);
    struct Case {
        const char* newName;
        const char* oldName;
        int expected;
    };
    // 1 means that the new name is free to use and 0 that another group holds it. A change of
    // letter case alone gives 1, because the one group that matches is the group being renamed.
    const Case cases[] = {
        {"Sport", "News", 0},    // Sport is another group
        {"SPORT", "news", 0},
        {"Music", "News", 1},    // a new name
        {"NEWS", "news", 1},     // only the letter case changes
        {"News", "Music", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loaded.list.GroupExistsElsewhere(c.newName, c.oldName), c.expected) << c.newName << " / " << c.oldName;
}

TEST(SitesListGroups, MoveGroupRenamesEachWebsiteOnceAlsoForACaseChange)
{
    LoadedList loaded(kGroups);
    // "News" still matches "news" after the renaming, so repeating until no website matches the
    // old name would never end. One pass changes websites 1, 3 and 4 and keeps their ids.
    EXPECT_EQ(loaded.list.MoveGroup("news", "News"), 1);
    EXPECT_EQ(IdsOf(loaded.list), (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<std::string> groups;
    for (const auto& [id, site] : loaded.list.Sites())
        groups.push_back(site.group);
    EXPECT_EQ(groups, (std::vector<std::string>{"News", "Sport", "News", "News", "Art"}));

    // The old name is the text of a website that the call itself rewrites. The new name must still
    // arrive whole, and the group must be matched by the name as it was.
    EXPECT_EQ(loaded.list.MoveGroup(loaded.list.Sites().at(2).group, "Games"), 1);
    EXPECT_EQ(loaded.list.Sites().at(2).group, "Games");
    EXPECT_EQ(loaded.list.CountInGroup("Sport"), 0);
}

// A drop-down list whose exact-text search ignores case, as the toolkit's does.
class FakeCombo : public IGroupCombo {
public:
    // Counts the calls, so the test can tell a single reset from several.
    void ResetContent() override { entries.clear(), ++resets; }
    // -1 says that the text is not there, which is the answer that lets a group be added.
    int FindStringExact(std::string_view text) const override
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (GroupNamesEqual(entries[i], text))
                return static_cast<int>(i);
        }
        return -1;
    }
    void AddString(std::string_view text) override { entries.emplace_back(text); }
    // Starts with a leftover entry, so filling without a reset would show in the result.
    std::vector<std::string> entries{"stale"};
    int resets = 0;
};

TEST(SitesListGroups, FillGroupComboAddsEachGroupOnceInIdOrder)
{
    LoadedList loaded(kGroups);
    FakeCombo combo;
    // Five websites give three entries: "NEWS" and "News" are found as "news", already added for
    // id 1. The list's first spelling is therefore the one shown.
    EXPECT_EQ(loaded.list.FillGroupCombo(combo), 3);
    EXPECT_EQ(combo.resets, 1);
    EXPECT_EQ(combo.entries, (std::vector<std::string>{"news", "Sport", "Art"}));
}

// --- The host index follows the websites ---

TEST(SitesListHostIndex, IndexIsRebuiltByLoadAndEveryChangeButInsert)
{
    LoadedList loaded(kGroups);
    CSitesList& list = loaded.list;
    // Without this check two empty indexes would compare equal and the steps below would prove
    // nothing.
    ASSERT_FALSE(list.HostIndex().empty());
    EXPECT_EQ(list.HostIndex(), FreshIndexOf(list));

    struct Step {
        const char* name;
        std::function<void(CSitesList&)> change;
    };
    // The steps run on one list and build on each other: "delete group" removes the three websites
    // that "move group" has just put under Press. Another order would leave it with nothing to
    // delete.
    const Step steps[] = {
        {"replace", [](CSitesList& l) { l.ReplaceSite(2, Site(2, "Sport", "Scores", "https://www.esa.int/")); }},
        {"remove", [](CSitesList& l) { l.RemoveSite(5); }},
        {"move group", [](CSitesList& l) { l.MoveGroup("news", "Press"); }},
        {"delete group", [](CSitesList& l) { l.DeleteGroup("Press"); }},
    };
    for (const Step& step : steps) {
        step.change(list);
        // Checked after each change, so a step that leaves the index stale is named and not hidden
        // by the next rebuild.
        EXPECT_EQ(list.HostIndex(), FreshIndexOf(list)) << step.name;
    }
    // Five websites, less Louvre and the three in Press, leave just the replaced Scores.
    EXPECT_EQ(list.Sites().size(), 1u);

    // Inserting alone leaves the index as it was, until the caller saves and reloads.
    const auto before = list.HostIndex();
    SiteRecord added = Site(0, "Art", "Tate", "https://www.tate.org.uk/");
    list.InsertSite(added);
    // `before` is a copy and not a reference, so it would differ if the insert had changed the
    // index. The caller has to save and reload before the new host counts.
    EXPECT_EQ(list.HostIndex(), before);
}

// A list read again while the program runs takes over what the new load found.
TEST(SitesListHostIndex, ReplaceWithTakesOverTheOtherLoadWhole)
{
    LoadedList running(kThreeSites);
    std::string cut;
    // Two lines above the limit, so the other list arrives with two websites left out.
    for (int line = 1; line <= kMaxSiteId + 2; ++line)
        cut += "G\tSite " + std::to_string(line) + "\thttp://s" + std::to_string(line) + ".example/\r\n";
    LoadedList fresh(cut);
    // Taken before the exchange; code that keeps something worked out from the index can compare
    // this number to see that the index has changed.
    const std::uint64_t revisionBefore = running.list.IndexRevision();
    running.list.ReplaceWith(std::move(fresh.list));

    EXPECT_EQ(running.list.Sites().size(), static_cast<std::size_t>(kMaxSiteId));
    EXPECT_EQ(running.list.LastLoadedId(), kMaxSiteId);
    EXPECT_EQ(running.list.HostIndex(), FreshIndexOf(running.list));
    EXPECT_NE(running.list.IndexRevision(), revisionBefore);
    // What the new load left out still keeps the list from being saved over the file.
    EXPECT_EQ(running.list.LeftOutAtLoad(), 2);
    EXPECT_EQ(running.list.Save(running.path, /*reload=*/false), 0);
    // A move alone promises no particular state for the source's containers, so the empty list and
    // the last id of 0 are part of what ReplaceWith does.
    EXPECT_TRUE(fresh.list.Sites().empty());
    EXPECT_TRUE(fresh.list.HostIndex().empty());
    EXPECT_EQ(fresh.list.LastLoadedId(), 0);
}


// --- A save that cannot write leaves the old file whole ---

// Exit codes of the child that tries the save.
enum SaveOutcome { kRefusedAndIntact = 0, kReportedSuccess = 1, kFileChanged = 2, kCannotDropRoot = 3 };

// The save is tried in a child process, because a process that gives up root with setuid cannot
// take it back and later tests may need it. The exit code carries the result out:
// kRefusedAndIntact passes, and each other value names a different failure.
TEST(SitesListSave, SaveOfAReadOnlyFileInAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    LoadedList loaded(kThreeSites);
    const std::string before = ReadBytes(loaded.path);
    SiteRecord added = Site(0, "Art", "Louvre", "https://www.louvre.fr/");
    // Makes the list differ from its file. Without a change, a save that did go through would
    // write the same bytes and look like a refusal.
    loaded.list.InsertSite(added);
    // A file its user may write would be written in place; this one may not be written at all.
    ASSERT_EQ(::chmod(loaded.path.c_str(), 0444), 0);
    // Without write permission on the folder no new file can be created in it and none renamed
    // over the old one, so both ways of saving are closed.
    ASSERT_EQ(::chmod(loaded.dir.Path().c_str(), 0555), 0);

    // Root writes into any folder, so the child gives up root before it tries.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(kCannotDropRoot);
            if (loaded.list.Save(loaded.path, /*reload=*/true) != 0)
                ::_exit(kReportedSuccess);
            ::_exit(ReadBytes(loaded.path) == before ? kRefusedAndIntact : kFileChanged);
        },
        ::testing::ExitedWithCode(kRefusedAndIntact), "");

    ::chmod(loaded.dir.Path().c_str(), 0700);
    // Read again by the parent once the folder's permissions are back; the file is shared with the
    // child, while the child's changes to the list in memory are not.
    EXPECT_EQ(ReadBytes(loaded.path), before);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(loaded.dir.Path()), {}), 1);
}

}  // namespace
}  // namespace wayfend
