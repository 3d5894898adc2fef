// Version information: the version table's lookups, the section of a program file that holds
// the table (the program's own and hand-made ones, whole and damaged), the About text and the
// computer's name.
#include "tests/core/support/TempDir.h"
#include "core/support/VersionInfo.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <glib.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

namespace wayfend {
namespace {

using test::TempDir;

// Expects the load itself to succeed, so a test that gets std::nullopt from the result knows that
// the lookup refused the value, not that the table was rejected.
CVersionInfo FromTable(const std::string& table)
{
    CVersionInfo info;
    EXPECT_TRUE(info.LoadTable(table));
    return info;
}

// One entry a line: a backslash-separated key, a tab, the value, a newline. The root key, a single
// backslash, carries the product version. The translation "0409 04b0" joins to 040904b0, the block
// that the two string entries sit in, so changing one means changing the other.
const std::string kTable = "\\\t2.0.0.5\n"
                           "\\VarFileInfo\\Translation\t0409 04b0\n"
                           "\\StringFileInfo\\040904b0\\FileDescription\tD\n"
                           "\\StringFileInfo\\040904b0\\LegalCopyright\tC\n";

// --- The product version: up to four numbers of 16 bits, missing ones 0 ---

TEST(VersionInfoTable, ProductVersion)
{
    struct Case {
        std::string fixedInfo;
        std::optional<ProductVersion> expected;
    };
    // 65535 is the largest number a part can hold, so 65536 fails the whole version instead of
    // being cut to 0. An empty part fails too, between dots or after the last one, while parts
    // left off the end are filled: "0.1.0" gives 0, 1, 0, 0.
    const Case cases[] = {
        {"2.0.0.5", ProductVersion{2, 0, 0, 5}},
        {"0.1.0", ProductVersion{0, 1, 0, 0}},
        {"7", ProductVersion{7, 0, 0, 0}},
        {"65535.1.2.3", ProductVersion{65535, 1, 2, 3}},
        {"65536.0", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2.", std::nullopt},
        {"", std::nullopt},
        {"v1.0", std::nullopt},
        {"-1.0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromTable("\\\t" + c.fixedInfo + "\n").GetProductVersion(), c.expected) << c.fixedInfo;
    // A table without the root key still loads; only the version is absent.
    EXPECT_EQ(FromTable("\\VarFileInfo\\Translation\t0409 04b0\n").GetProductVersion(), std::nullopt);
}

// --- String values come from the block of the first translation, in lower-case hex ---

TEST(VersionInfoTable, StringValuesOfTheFirstTranslationsBlock)
{
    struct Case {
        const char* name;
        std::string translation;
        std::optional<std::string> expected;
    };
    // Keys are matched by exact case. The translation "0409 04B0" is turned into 040904b0 and
    // finds "English"; the third entry, spelled with a capital B, must not be picked by any case.
    const std::string blocks = "\\StringFileInfo\\040904b0\\FileDescription\tEnglish\n"
                               "\\StringFileInfo\\040704e4\\FileDescription\tGerman\n"
                               "\\StringFileInfo\\040904B0\\FileDescription\tnever: upper-case block\n";
    // "0407 04e4 0409 04b0" gives 040704e4, hence "German", although the English block comes first
    // in the table: the translation decides, not the order of the blocks. A translation whose
    // block is absent does not fall back to another block.
    const Case cases[] = {
        {"lower case", "0409 04b0", "English"},
        {"upper case in the table", "0409 04B0", "English"},
        {"first of two", "0407 04e4 0409 04b0", "German"},
        {"no block for it", "0410 04b0", std::nullopt},
        {"one word only", "0409", std::nullopt},
        {"not hex", "04x9 04b0", std::nullopt},
    };
    for (const Case& c : cases) {
        CVersionInfo info = FromTable("\\VarFileInfo\\Translation\t" + c.translation + "\n" + blocks);
        EXPECT_EQ(info.FileDescription(), c.expected) << c.name;
    }
    EXPECT_EQ(FromTable(blocks).FileDescription(), std::nullopt) << "no translation";
}

TEST(VersionInfoTable, NamedLookupsAndMissingValues)
{
    // Comments is present with nothing after its tab, which must read as an empty string, unlike
    // CompanyName, which has no entry and reads as std::nullopt.
    CVersionInfo info = FromTable(kTable + "\\StringFileInfo\\040904b0\\Comments\t\n");
    EXPECT_EQ(info.FileDescription(), "D");
    EXPECT_EQ(info.LegalCopyright(), "C");
    EXPECT_EQ(info.Comments(), "");
    EXPECT_EQ(info.CompanyName(), std::nullopt);
    EXPECT_EQ(info.SpecialBuild(), std::nullopt);
    // A value's name is matched whole: no prefix of another name.
    EXPECT_EQ(info.GetStringValue("File"), std::nullopt);
}

TEST(VersionInfoTable, NothingLoadedAnswersNothing)
{
    CVersionInfo info;
    EXPECT_EQ(info.GetProductVersion(), std::nullopt);
    EXPECT_EQ(info.FileDescription(), std::nullopt);
    // The explicit length keeps both NULs; built from the literal alone, the string would be
    // empty. A table of nothing but padding is refused and leaves the object without values.
    EXPECT_FALSE(info.LoadTable(std::string("\0\0", 2)));
    EXPECT_EQ(info.GetProductVersion(), std::nullopt);
}

// --- The table in a program file ---

TEST(VersionInfoFile, OwnProgramCarriesTheBuildsTable)
{
    CVersionInfo info;
    ASSERT_TRUE(info.Load(kOwnProgramFile));
    EXPECT_TRUE(info.GetProductVersion().has_value());
    // value_or makes a missing text fail just as an empty one does.
    EXPECT_FALSE(info.FileDescription().value_or("").empty());
    EXPECT_FALSE(info.LegalCopyright().value_or("").empty());
}

// The table taken from memory for the program itself is the one its file carries: a copy of
// the file, read section by section, and a link to it, read from memory, give the same values.
TEST(VersionInfoFile, OwnTableFromMemoryIsTheOneInTheFile)
{
    // Resolves the link to the program's real path, which the copy and the new link are made from.
    g_autofree gchar* exe = g_file_read_link(kOwnProgramFile, nullptr);
    ASSERT_NE(exe, nullptr);
    const std::string program = exe;
    g_autofree gchar* bytes = nullptr;
    gsize size = 0;
    ASSERT_TRUE(g_file_get_contents(program.c_str(), &bytes, &size, nullptr));
    TempDir dir;
    // Passes the size because a program's bytes contain NULs, at which a plain C string would end.
    const std::string copy = dir.Write("copy", std::string(bytes, size));
    const std::string link = dir.File("link");
    ASSERT_EQ(symlink(program.c_str(), link.c_str()), 0);

    CVersionInfo own;
    ASSERT_TRUE(own.Load(kOwnProgramFile));
    for (const std::string& path : {copy, link}) {
        CVersionInfo other;
        ASSERT_TRUE(other.Load(path)) << path;
        EXPECT_EQ(other.GetProductVersion(), own.GetProductVersion()) << path;
        EXPECT_EQ(other.FileDescription(), own.FileDescription()) << path;
        EXPECT_EQ(other.LegalCopyright(), own.LegalCopyright()) << path;
    }
}

// A small 64-bit ELF file with a section-name table and one named section, laid out as
// header, names, section bytes, section headers.
struct ElfImage {
    std::string sectionName = kVersionTableSection;
    std::string sectionBytes;
    // Called on the finished headers just before they are written, so a case can spoil one field
    // and leave the rest of the file valid.
    std::function<void(Elf64_Ehdr&, Elf64_Shdr*)> damage = [](Elf64_Ehdr&, Elf64_Shdr*) {};

    std::string Bytes() const
    {
        // The length of 11 keeps the NULs at both ends: the empty name at 0, ".shstrtab" at 1 to
        // 9, its end at 10. The section's own name therefore starts at 11, the offset used for
        // sections[2] below.
        const std::string names = std::string("\0.shstrtab\0", 11) + sectionName + '\0';
        Elf64_Ehdr header{};
        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = ELFCLASS64;
        header.e_ident[EI_DATA] = ELFDATA2LSB;
        header.e_ident[EI_VERSION] = EV_CURRENT;
        header.e_version = EV_CURRENT;
        header.e_ehsize = sizeof(Elf64_Ehdr);
        const std::uint64_t namesOffset = sizeof(Elf64_Ehdr);
        // These offsets must follow the order in which the parts are appended below. With ".data"
        // the names take 11 + 5 + 1 = 17 bytes, so the section starts at 64 + 17 = 81.
        const std::uint64_t sectionOffset = namesOffset + names.size();
        header.e_shoff = sectionOffset + sectionBytes.size();
        header.e_shentsize = sizeof(Elf64_Shdr);
        // Entry 0 stays all zero, as ELF reserves it; 1 is the name table, 2 the section under
        // test.
        header.e_shnum = 3;
        header.e_shstrndx = 1;
        Elf64_Shdr sections[3]{};
        sections[1] = {1, SHT_STRTAB, 0, 0, namesOffset, names.size(), 0, 0, 1, 0};
        sections[2] = {11, SHT_PROGBITS, SHF_ALLOC, 0, sectionOffset, sectionBytes.size(), 0, 0, 1, 0};
        damage(header, sections);

        std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
        bytes += names;
        bytes += sectionBytes;
        bytes.append(reinterpret_cast<const char*>(sections), sizeof sections);
        return bytes;
    }
};

TEST(VersionInfoFile, HandMadeProgramFiles)
{
    struct Case {
        const char* name;
        ElfImage image;
        bool loads;
    };
    // Each damaged image breaks one thing a reader relies on. A size of ~0ull added to the
    // section's offset wraps round to offset - 1, so a bounds check that merely adds the two would
    // pass it. 60000 headers of 64 bytes need 3840000 bytes, far more than the file has, and a
    // header size of 40 is not the 64 of Elf64_Shdr.
    const Case cases[] = {
        {"whole", {.sectionBytes = kTable}, true},
        {"padded with NULs", {.sectionBytes = kTable + std::string(8, '\0')}, true},
        {"other section name", {.sectionName = ".data", .sectionBytes = kTable}, false},
        {"empty section", {.sectionBytes = ""}, false},
        {"section past the end",
            {.sectionBytes = kTable,
                .damage = [](Elf64_Ehdr&, Elf64_Shdr* s) { s[2].sh_offset = 1u << 20; }},
            false},
        {"section size past the end",
            {.sectionBytes = kTable, .damage = [](Elf64_Ehdr&, Elf64_Shdr* s) { s[2].sh_size = ~0ull; }}, false},
        {"no file contents (bss)",
            {.sectionBytes = kTable, .damage = [](Elf64_Ehdr&, Elf64_Shdr* s) { s[2].sh_type = SHT_NOBITS; }},
            false},
        {"name offset past the names",
            {.sectionBytes = kTable, .damage = [](Elf64_Ehdr&, Elf64_Shdr* s) { s[2].sh_name = 4000; }}, false},
        {"names index out of range",
            {.sectionBytes = kTable, .damage = [](Elf64_Ehdr& h, Elf64_Shdr*) { h.e_shstrndx = 9; }}, false},
        {"section headers past the end",
            {.sectionBytes = kTable, .damage = [](Elf64_Ehdr& h, Elf64_Shdr*) { h.e_shnum = 60000; }}, false},
        {"odd header size",
            {.sectionBytes = kTable, .damage = [](Elf64_Ehdr& h, Elf64_Shdr*) { h.e_shentsize = 40; }}, false},
        {"other byte order",
            {.sectionBytes = kTable,
                .damage = [](Elf64_Ehdr& h, Elf64_Shdr*) { h.e_ident[EI_DATA] = ELFDATA2MSB; }},
            false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        CVersionInfo info;
        EXPECT_EQ(info.Load(dir.Write("program", c.image.Bytes())), c.loads) << c.name;
        // Values are compared only for images that load; the padded one must give the same values
        // as the whole one, so its trailing NULs change nothing.
        if (c.loads) {
            EXPECT_EQ(info.GetProductVersion(), (ProductVersion{2, 0, 0, 5})) << c.name;
            EXPECT_EQ(info.FileDescription(), "D") << c.name;
        }
    }
}

TEST(VersionInfoFile, FilesWithoutATable)
{
    TempDir dir;
    const std::string header = ElfImage{.sectionBytes = kTable}.Bytes();
    // The files are written while this array is filled, before the loop loads them. "text" holds a
    // valid table line but no ELF around it, and 20 bytes reach past the 16 identification bytes
    // yet stop short of the 64-byte header. The last path is the folder itself.
    const std::string paths[] = {
        dir.File("missing"),
        dir.Write("empty", ""),
        dir.Write("text", "\\\t2.0.0.5\n"),
        dir.Write("cut header", header.substr(0, 20)),
        dir.Path(),
    };
    for (const std::string& path : paths) {
        CVersionInfo info;
        EXPECT_FALSE(info.Load(path)) << path;
    }
}

// --- The About text ---

TEST(AboutText, Format)
{
    EXPECT_EQ(FormatAboutText("D", ProductVersion{2, 0, 0, 5}, "C"), "D, Version 2.0.0.5\r\n\r\nC");
}

TEST(AboutText, FromAProgramFileWithAndWithoutATable)
{
    TempDir dir;
    EXPECT_EQ(ReadAboutText(dir.Write("with", ElfImage{.sectionBytes = kTable}.Bytes())),
        "D, Version 2.0.0.5\r\n\r\nC");
    EXPECT_EQ(ReadAboutText(dir.Write("without", "no table")), ", Version 1.0.0.0\r\n\r\n");
    // A table without a product version keeps the default version and still gives the texts.
    const std::string noVersion = kTable.substr(kTable.find('\n') + 1);
    EXPECT_EQ(ReadAboutText(dir.Write("no version", ElfImage{.sectionBytes = noVersion}.Bytes())),
        "D, Version 1.0.0.0\r\n\r\nC");
}

// --- The computer's name ---

TEST(ComputerName, IsTheHostName)
{
    // Compared with GLib's answer, so no machine's name is fixed in the test.
    EXPECT_EQ(GetActiveComputerName(), g_get_host_name());
}

}  // namespace
}  // namespace wayfend
