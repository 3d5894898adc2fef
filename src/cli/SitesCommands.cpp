// wayfendctl sites: list, export and import of a scrambled sites list file. Listing and import
// go through the sites list itself, so the tool takes and refuses exactly the lines the program
// would; export shows the file's own lines, taken or not.
#include "CliCommon.h"

#include "settings/Scrambler.h"
#include "sites/SitesList.h"
#include "support/FileUtils.h"

#include <iostream>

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
// it stands for.
std::optional<std::string> ReadDecoded(const std::string& path)
{
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text)
        return std::nullopt;
    UnscrambleText(*text);
    for (char& c : *text) {
        if (static_cast<unsigned char>(c) == scrambler::kPlaceholder)
            c = '0';
    }
    return text;
}

int List(const Args& args)
{
    if (args.size() != 1)
        return Fail("usage: sites list FILE");
    if (!ReadWholeFile(args[0]))
        return Fail("cannot read sites list file " + args[0]);
    CSitesList list;
    list.Load(args[0]);
    for (const auto& [id, site] : list.Sites())
        std::cout << id << '\t' << site.group << '\t' << site.title << '\t' << site.url << '\n';
    return std::cout.flush() ? kExitSuccess : Fail("cannot write standard output");
}

int Export(const Args& args)
{
    if (args.size() != 1)
        return Fail("usage: sites export FILE");
    std::optional<std::string> text = ReadDecoded(args[0]);
    if (!text)
        return Fail("cannot read sites list file " + args[0]);
    ForEachLine(*text, [](std::string_view line) { std::cout << line << '\n'; });
    return std::cout.flush() ? kExitSuccess : Fail("cannot write standard output");
}

int Import(const Args& args)
{
    if (args.size() != 2)
        return Fail("usage: sites import PLAIN FILE");
    std::optional<std::string> plain = ReadWholeFile(args[0]);
    if (!plain)
        return Fail("cannot read " + args[0]);
    CSitesList list;
    LineNumbers numbers(*plain);
    int taken = 0;
    int skipped = 0;
    list.LoadDecodedText(*plain, [&](std::string_view line, SiteLine verdict) {
        const int number = numbers.Of(line);
        if (verdict == SiteLine::Taken) {
            ++taken;
            return;
        }
        ++skipped;
        std::cerr << "wayfendctl: line " << number << " skipped: " << DescribeSiteLine(verdict) << "\n";
    });
    if (list.Save(args[1], /*reload=*/false) != 1)
        return Fail("cannot write " + args[1]);
    std::cerr << "wayfendctl: " << taken << " lines taken, " << skipped << " skipped\n";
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
    return Fail("unknown sites command: " + verb);
}

}  // namespace wayfend::cli
