// Loading and saving the sites list, for lists of 100, 1 000 and 32 767 websites (the most a
// list holds), against the floor of any load: reading the same file's bytes and unscrambling
// them in one pass. Save with reload replaces the file durably and reads it back, as every
// edit of the list does; beside it, the copy each edit keeps to undo itself should the save fail.
#include "core/settings/Scrambler.h"
#include "core/sites/SitesList.h"
#include "core/support/FileUtils.h"
#include "bench/BenchFolder.h"

#include <benchmark/benchmark.h>
#include <glib.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

using namespace wayfend;

constexpr int kGroups = 20;

bench::BenchFolder& Folder()
{
    static bench::BenchFolder folder((std::filesystem::path(g_get_tmp_dir()) / "wayfend-bench-XXXXXX").string());
    return folder;
}

// Websites as a school's list holds them: a few groups, titles of a few words, addresses on
// many different hosts.
std::string PlainList(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text += "Group " + std::to_string(i % kGroups) + "\tWebsite number " + n + " for reading\thttps://www.site" + n
            + ".example.org/pages/start.html\r\n";
    }
    return text;
}

// The scrambled sites list file of `count` websites, written once per size.
const std::string& SitesFile(int count)
{
    static std::map<int, std::string> files;
    auto [it, made] = files.try_emplace(count);
    if (made) {
        std::string bytes = PlainList(count);
        ScrambleText(bytes);
        it->second = Folder().File("sites_" + std::to_string(count) + ".wfd");
        ReplaceFileContents(it->second, bytes);
    }
    return it->second;
}

void BM_ReadAndUnscramble(benchmark::State& state)
{
    const std::string& path = SitesFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::optional<std::string> bytes = ReadFileBytes(path, GetFileLength(path));
        UnscrambleText(*bytes);
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * GetFileLength(path)));
}

void BM_Load(benchmark::State& state)
{
    const std::string& path = SitesFile(static_cast<int>(state.range(0)));
    CSitesList list;
    for (auto _ : state) {
        list.Load(path);
        benchmark::DoNotOptimize(list.Sites().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * GetFileLength(path)));
}

void BM_SaveWithReload(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CSitesList list;
    list.Load(SitesFile(count));
    const std::string target = Folder().File("saved_" + std::to_string(count) + ".wfd");
    for (auto _ : state) {
        if (list.Save(target, /*reload=*/true) != 1)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * GetFileLength(target)));
}

// What every edit adds to its save: the copy of the websites kept to undo the edit when the
// save fails (dropped once it succeeded).
void BM_EditUndoCopy(benchmark::State& state)
{
    CSitesList list;
    list.Load(SitesFile(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::map<int, SiteRecord> before = list.Sites();
        benchmark::DoNotOptimize(before.size());
    }
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(100)->Arg(1000)->Arg(kMaxSiteId)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ReadAndUnscramble)->Apply(Sizes);
BENCHMARK(BM_Load)->Apply(Sizes);
BENCHMARK(BM_SaveWithReload)->Apply(Sizes);
BENCHMARK(BM_EditUndoCopy)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
