// wayfendctl sites: list, export and import of a scrambled sites list file. Listing and import
// go through the sites list itself, so the tool takes and refuses exactly the lines the program
// would; export shows the file's own lines, taken or not. An import never cuts a list at the
// limit of websites: a longer one is refused whole, and so is one with a title that is not UTF-8
// text. Imported titles are cleaned as the website dialog cleans them.
#include "cli/CliCommon.h"
#include "core/support/Translation.h"

#include "core/settings/Scrambler.h"
#include "core/sites/SiteTitle.h"
#include "core/sites/SitesList.h"
#include "core/support/FileUtils.h"

#include <iostream>
#include <map>
#include <optional>
#include <vector>

namespace wayfend::cli {

namespace {

// Numbers the lines of a text as an editor does (CR LF, CR and LF each end one line), for
// lines handed over in order as views into that text.
class LineNumbers {
public:
    explicit LineNumbers(std::string_view text)
        : m_text(text)
    {
    }

    int Of(std::string_view line)
    {
        const std::size_t start = static_cast<std::size_t>(line.data() - m_text.data());
        for (; m_pos < start; ++m_pos) {
            const char c = m_text[m_pos];
            if (c == '\n' || (c == '\r' && (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '\n')))
                ++m_number;
        }
        return m_number;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_number = 1;
};

// The decoded text of a sites list file, with every placeholder byte shown as the digit zero
// it stands for; nothing, and the reason, when the file cannot be read.
FileRead ReadDecoded(const std::string& path)
{
    FileRead read = ReadRegularFile(path);
    if (!read.bytes)
        return read;
    UnscrambleText(*read.bytes);
    for (char& c : *read.bytes) {
        if (static_cast<unsigned char>(c) == scrambler::kPlaceholder)
            c = '0';
    }
    return read;
}

constexpr const char* kSitesListFile = N_("sites list file");

int List(const Args& args)
{
    if (args.size() != 1)
        return Fail("usage: sites list FILE");
    CSitesList list;
    list.Load(args[0]);
    if (!list.ReadProblem().empty())
        return FailToRead(_(kSitesListFile), args[0], list.ReadProblem());
    for (const auto& [id, site] : list.Sites())
        std::cout << id << '\t' << site.group << '\t' << site.title << '\t' << site.url << '\n';
    if (const int leftOut = list.LeftOutAtLoad(); leftOut > 0)
        std::cerr << "wayfendctl: "
                  << FormatText(_("%1 holds %2 websites; the program reads only the first %3"),
                         {args[0], std::to_string(list.LastLoadedId() + leftOut), std::to_string(kMaxSiteId)})
                  << "\n";
    return std::cout.flush() ? kExitSuccess : Fail(_("cannot write standard output"));
}

int Export(const Args& args)
{
    if (args.size() != 1)
        return Fail("usage: sites export FILE");
    FileRead text = ReadDecoded(args[0]);
    if (!text.bytes)
        return FailToRead(_(kSitesListFile), args[0], text.error);
    // The lines are shown all the same: export is how a damaged list is looked at.
    if (!EndsWithLineEnd(*text.bytes))
        std::cerr << "wayfendctl: " << args[0] << ": " << _(kFileEndsInsideALine) << "\n";
    ForEachLine(*text.bytes, [](std::string_view line) { std::cout << line << '\n'; });
    return std::cout.flush() ? kExitSuccess : Fail(_("cannot write standard output"));
}

int Import(const Args& args)
{
    if (args.size() != 2)
        return Fail("usage: sites import PLAIN FILE");
    FileRead plain = ReadPlainInput(args[0]);
    if (!plain.bytes)
        return FailToRead(N_("plain sites list"), args[0], plain.error);
    CSitesList list;
    LineNumbers numbers(*plain.bytes);
    int taken = 0;
    int skipped = 0;
    int overLimit = 0;
    std::vector<int> takenLines;  // the line of each website taken, by id
    list.LoadDecodedText(*plain.bytes, [&](std::string_view line, SiteLine verdict) {
        const int number = numbers.Of(line);
        if (verdict == SiteLine::Taken) {
            ++taken;
            takenLines.push_back(number);
            return;
        }
        // Websites past the limit are counted, not listed: the whole import is refused for them.
        if (verdict == SiteLine::ListFull) {
            ++overLimit;
            return;
        }
        ++skipped;
        std::cerr << "wayfendctl: "
                  << FormatText(_("line %1 skipped: %2"), {std::to_string(number), _(DescribeSiteLine(verdict))}) << "\n";
    });
    if (overLimit > 0) {
        std::cerr << "wayfendctl: "
                  << FormatText(_("%1 holds %2 websites, more than the %3 a sites list can hold; %4 was not written"),
                         {args[0], std::to_string(taken + overLimit), std::to_string(kMaxSiteId), args[1]})
                  << "\n";
        return kExitNegative;
    }
    // Titles are kept as the website dialog keeps them: UTF-8 text, control characters made
    // spaces. A title in another encoding is refused rather than guessed at.
    std::map<int, SiteRecord> sites = list.Sites();
    int notText = 0;
    for (auto it = sites.begin(); it != sites.end();) {
        const int number = takenLines[static_cast<std::size_t>(it->first - 1)];
        std::optional<std::string> title = CleanSiteTitle(it->second.title);
        if (!title) {
            ++notText;
            std::cerr << "wayfendctl: " << FormatText(_("line %1: the title is not UTF-8 text"), {std::to_string(number)})
                      << "\n";
            ++it;
            continue;
        }
        TrimTrailingSpaces(*title);
        if (title->empty()) {
            --taken;
            ++skipped;
            std::cerr << "wayfendctl: "
                      << FormatText(_("line %1 skipped: %2 once its control characters are spaces"),
                             {std::to_string(number), _(DescribeSiteLine(SiteLine::EmptyTitle))})
                      << "\n";
            it = sites.erase(it);
            continue;
        }
        it->second.title = std::move(*title);
        ++it;
    }
    if (notText > 0) {
        g_autofree gchar* text = g_strdup_printf(
            ngettext("%s holds %d title that is not UTF-8 text (save it as UTF-8); %s was not written",
                "%s holds %d titles that are not UTF-8 text (save it as UTF-8); %s was not written",
                static_cast<unsigned long>(notText)),
            args[0].c_str(), notText, args[1].c_str());
        std::cerr << "wayfendctl: " << text << "\n";
        return kExitNegative;
    }
    list.RestoreSites(std::move(sites));
    if (list.Save(args[1], /*reload=*/false) != 1)
        return FailToWrite(args[1], list.LastSaveProblem().detail);
    std::cerr << "wayfendctl: " << FormatText(_("%1 lines taken, %2 skipped"), {std::to_string(taken), std::to_string(skipped)})
              << "\n";
    return kExitSuccess;
}

}  // namespace

int RunSites(Args args)
{
    if (args.empty())
        return Fail("usage: sites list|export|import ...");
    std::string verb = args.front();
    args.erase(args.begin());
    if (verb == "list")
        return List(args);
    if (verb == "export")
        return Export(args);
    if (verb == "import")
        return Import(args);
    return Fail(FormatText(_("unknown sites command: %1"), {verb}));
}

}  // namespace wayfend::cli
