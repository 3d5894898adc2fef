// Working out the sites tree's content from a loaded list, by the shape of the list: 100,
// 1 000 and 32 767 groups of one website each, and 32 767 websites in 128 groups. The floor is
// what any tree costs: copying every website's title and group into an item of its own. The
// tree sorts as the environment's locale does, as in the program (LC_ALL=fr_FR.UTF-8 ...).
#include "core/sites/SiteTree.h"
#include "core/sites/SitesList.h"

#include <benchmark/benchmark.h>

#include <clocale>

#include <string>
#include <vector>

namespace {

using namespace wayfend;

constexpr int kFewGroups = 128;

// Decoded lines of `count` websites in `groups` groups.
std::string PlainList(int count, int groups)
{
    const int perGroup = (count + groups - 1) / groups;
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        text += "Group " + std::to_string(i / perGroup) + "\tWebsite number " + n + " for reading\thttps://www.site" + n
            + ".example.org/\r\n";
    }
    return text;
}

void Build(benchmark::State& state, int count, int groups)
{
    CSitesList list;
    list.LoadDecodedText(PlainList(count, groups));
    for (auto _ : state) {
        SiteTree tree = BuildSiteTree(list, SiteTreeOptions{});
        benchmark::DoNotOptimize(tree.root.children.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void Floor(benchmark::State& state, int count, int groups)
{
    CSitesList list;
    list.LoadDecodedText(PlainList(count, groups));
    for (auto _ : state) {
        std::vector<SiteTreeItem> items;
        items.reserve(2 * list.Sites().size());
        for (const auto& [id, site] : list.Sites()) {
            items.push_back({site.title, MakeTreeItemData(TreeItemKind::Website, id), {}});
            items.push_back({site.group, MakeTreeItemData(TreeItemKind::Group), {}});
        }
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void OneWebsitePerGroup(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Build(state, count, count);
}

void FewGroups(benchmark::State& state)
{
    Build(state, kMaxSiteId, kFewGroups);
}

void CopyFloor(benchmark::State& state)
{
    Floor(state, kMaxSiteId, kMaxSiteId);
}

BENCHMARK(OneWebsitePerGroup)->Arg(100)->Arg(1000)->Arg(kMaxSiteId)->Unit(benchmark::kMillisecond);
BENCHMARK(FewGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_COLLATE, "");
    std::setlocale(LC_CTYPE, "");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
