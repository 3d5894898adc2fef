// Admission speed: AdmitUrl on a full sites list (32 767 websites) for allowed and refused
// web and file URLs, against the bare lookup of an already computed key in the same index.
// Every case walks the same 256 websites in turn, so no case profits from one hot key. After the
// run the ratio of each case's median to the bare lookup's median is printed.
//
//   ./bench/Admission_bench --benchmark_repetitions=5
#include "core/settings/AppSettings.h"
#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"
#include "core/support/FileUtils.h"

#include "bench/RatioReport.h"

#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace wayfend {
namespace {

constexpr int kWebsites = kMaxSiteId;
constexpr std::size_t kRotation = 256;
constexpr const char* kBaselineName = "BareLookup";

std::string SchoolHost(int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "school%05d.org", n);
    return text;
}

// The list, built once: web websites on school00001.org and up, and one local folder.
struct BenchList {
    BenchList()
    {
        folder = std::string(g_get_tmp_dir()) + "/wayfend-bench-" + std::to_string(g_random_int());
        std::filesystem::create_directories(folder + "/docs");
        settings.allowFileUrls = true;
        for (int n = 1; n < kWebsites; ++n) {
            SiteRecord site{0, "Schools", "School", "https://www." + SchoolHost(n) + "/index.htm"};
            list.InsertSite(site);
        }
        SiteRecord local{0, "Local", "Documents", "file://" + folder + "/docs/index.htm"};
        list.InsertSite(local);
        list.RebuildHostIndex();
    }
    ~BenchList()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // kRotation texts made from the websites spread over the whole list.
    template <typename Make>
    std::vector<std::string> Rotation(Make make) const
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < kRotation; ++i)
            texts.push_back(make(1 + static_cast<int>(i * (kWebsites - 2) / kRotation)));
        return texts;
    }

    std::string folder;
    CAppSettings settings;
    CSitesList list{settings};
};

BenchList& List()
{
    static BenchList list;
    return list;
}

void BareLookup(benchmark::State& state)
{
    const std::vector<std::string> keys = List().Rotation(SchoolHost);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(List().list.HasHostKey(keys[i++ % kRotation]));
}

void RunAdmission(benchmark::State& state, const std::vector<std::string>& urls, UrlAdmission expected)
{
    const AdmissionContext admission{&List().list, /*adminMode=*/false, FileUrlsSetting(List().settings)};
    if (AdmitUrl(admission, urls.front()) != expected)
        state.SkipWithError("unexpected admission result");
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AdmitUrl(admission, urls[i++ % kRotation]));
}

void WebAllowed(benchmark::State& state)
{
    RunAdmission(state, List().Rotation([](int n) { return "https://news." + SchoolHost(n) + "/term/plan.htm?week=3"; }), UrlAdmission::Allowed);
}

void WebRefused(benchmark::State& state)
{
    RunAdmission(state, List().Rotation([](int n) { return "https://ads." + SchoolHost(n) + ".example/x.js"; }), UrlAdmission::Refused);
}

void FileAllowed(benchmark::State& state)
{
    const std::string folder = List().folder;
    RunAdmission(state, List().Rotation([&](int n) { return "file://" + folder + "/docs/page" + std::to_string(n) + ".htm"; }), UrlAdmission::Allowed);
}

void FileRefused(benchmark::State& state)
{
    const std::string folder = List().folder;
    RunAdmission(state, List().Rotation([&](int n) { return "file://" + folder + "/other" + std::to_string(n) + "/page.htm"; }), UrlAdmission::Refused);
}

// Where the time goes: the key of a web address alone, without the lookup.
void KeyOfWebAddress(benchmark::State& state)
{
    const std::vector<std::string> urls =
        List().Rotation([](int n) { return "https://news." + SchoolHost(n) + "/term/plan.htm?week=3"; });
    // As admission asks, with the registrable domains its list keeps.
    CDomainMemo memo;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(NormalizeUrl(urls[i++ % kRotation], FileUrlsSetting(List().settings), &memo));
}

// The one file-system attribute query of the file branch.
void FolderAttributes(benchmark::State& state)
{
    const std::string folder = List().folder + "/docs";
    for (auto _ : state)
        benchmark::DoNotOptimize(FileExists(folder));
}

BENCHMARK(BareLookup);
BENCHMARK(WebAllowed);
BENCHMARK(WebRefused);
BENCHMARK(FileAllowed);
BENCHMARK(FileRefused);
BENCHMARK(KeyOfWebAddress);
BENCHMARK(FolderAttributes);

}  // namespace
}  // namespace wayfend

int main(int argc, char** argv)
{
    return wayfend::bench::RunWithRatios(argc, argv, wayfend::kBaselineName);
}
