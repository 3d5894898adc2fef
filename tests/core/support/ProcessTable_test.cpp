// Reading the process table: a process's name and parent, the program's web processes among its
// descendants, and the memory a process took for itself.
#include "core/support/ProcessTable.h"

#include <gtest/gtest.h>

namespace wayfend {
namespace {

TEST(ProcessTable, NameAndParentFromTheStatLine)
{
    struct Case {
        const char* line;
        std::optional<std::string> name;
        int parent;
    };
    const Case cases[] = {
        {"4711 (WebKitWebProces) S 4700 4711 4711 0 -1 4194560 1500", "WebKitWebProces", 4700},
        {"12 (a (tricky) name) R 1 12 12", "a (tricky) name", 1},
        {"13 (with blanks ) S 7 13", "with blanks ", 7},
        {"14 () Z 3 0", "", 3},
        {"15 (no parent) S", std::nullopt, 0},
        {"16 (bad parent) S x1", std::nullopt, 0},
        {"garbage", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<ProcessEntry> entry = ParseProcessStat(c.line);
        ASSERT_EQ(entry.has_value(), c.name.has_value()) << c.line;
        if (entry) {
            EXPECT_EQ(entry->name, *c.name) << c.line;
            EXPECT_EQ(entry->parent, c.parent) << c.line;
        }
    }
}

TEST(ProcessTable, TheProgramsOwnWebProcessesOnly)
{
    // The program (100) starts its web processes through the sandbox (bwrap); another program's
    // web process (300) is not among them, nor one of a sibling of the program's parent.
    const std::map<int, ProcessEntry> table = {
        {1, {"init", 0}},
        {100, {"wayfend", 1}},
        {101, {"bwrap", 100}},
        {102, {"bwrap", 101}},
        {103, {"WebKitWebProces", 102}},
        {104, {"WebKitNetworkPr", 100}},
        {105, {"WebKitWebProces", 100}},
        {200, {"epiphany", 1}},
        {300, {"WebKitWebProces", 200}},
        // Two processes that name each other, as a table read while pids were reused may.
        {400, {"WebKitWebProces", 401}},
        {401, {"WebKitWebProces", 400}},
    };
    EXPECT_EQ(DescendantsNamed(table, 100, "WebKitWebProc"), (std::vector<int>{103, 105}));
    EXPECT_EQ(DescendantsNamed(table, 200, "WebKitWebProc"), (std::vector<int>{300}));
    EXPECT_EQ(DescendantsNamed(table, 999, "WebKitWebProc"), (std::vector<int>{}));
    EXPECT_EQ(DescendantsNamed(table, 400, "WebKitWebProc"), (std::vector<int>{401}));
}

TEST(ProcessTable, OwnMemoryIsAnonymousAndSharedMemoryPages)
{
    struct Case {
        const char* status;
        std::optional<std::uint64_t> bytes;
    };
    const Case cases[] = {
        {"Name:\tWebKitWebProces\nVmRSS:\t  500000 kB\nRssAnon:\t  300000 kB\nRssFile:\t  150000 kB\n"
         "RssShmem:\t   50000 kB\n",
            350000ull * 1024},
        {"RssAnon:\t1 kB\n", 1024},
        {"RssShmem:\t2 kB", 2048},
        {"VmRSS:\t 9 kB\nRssFile:\t 9 kB\n", std::nullopt},
        {"RssAnon:\t kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OwnMemoryBytes(c.status), c.bytes) << c.status;
}

}  // namespace
}  // namespace wayfend
