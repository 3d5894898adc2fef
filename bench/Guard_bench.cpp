// Navigation guard speed: OnBeforeNavigate2 of the browser view for an allowed and a refused
// web address on a full sites list (32 767 websites, saved and loaded), with the real admission
// and a silent sound player, against the bare lookup of an already computed key in the same
// index (and, to show where the time goes, the admission test alone). Every case walks the same
// 256 websites in turn. After the run the ratio of each case's median to the bare lookup's
// median is printed.
//
//   ./bench/Guard_bench --benchmark_repetitions=5
#include "core/guard/NavigationGuard.h"
#include "core/settings/AppSettings.h"
#include "core/sites/Admission.h"
#include "core/sites/SitesList.h"
#include "core/support/Sound.h"

#include "bench/RatioReport.h"

#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace wayfend {
namespace {

constexpr int kWebsites = kMaxSiteId;
constexpr std::size_t kRotation = 256;
// The view plays the reject sound; here nobody hears it.
const SoundPlayer kSilentPlayer = [](int) {};
constexpr const char* kBaselineName = "BareLookup";

std::string SchoolHost(int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "school%05d.org", n);
    return text;
}

// The list, built once, saved and loaded as the program loads it.
struct BenchList {
    BenchList()
    {
        folder = std::string(g_get_tmp_dir()) + "/wayfend-guard-bench-" + std::to_string(g_random_int());
        std::filesystem::create_directories(folder);
        settings.allowPrint = true;
        settings.playUrlRejectSound = true;
        for (int n = 1; n <= kWebsites; ++n) {
            SiteRecord site{0, "Schools", "School", "https://www." + SchoolHost(n) + "/index.htm"};
            list.InsertSite(site);
        }
        if (list.Save(folder + "/bench.wfd", /*reload=*/true) != 1)
            std::fprintf(stderr, "the bench list could not be saved and loaded\n");
    }
    ~BenchList()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    template <typename Make>
    std::vector<std::string> Rotation(Make make) const
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < kRotation; ++i)
            texts.push_back(make(1 + static_cast<int>(i * (kWebsites - 1) / kRotation)));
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

// The browser view as far as the guard sees it: a listed page on screen, the real admission,
// and nothing to draw (the benchmark carries out the reject sound as the view does).
class BenchHost final : public IGuardHost {
public:
    GuardContext GetGuardContext() override
    {
        GuardContext context;
        context.allowPrint = true;
        context.sites = &List().list;
        return context;
    }
    std::string GetLocationURL() override { return "https://www.school00001.org/index.htm"; }
    void Navigate(const std::string&) override {}
    void ShowAddress(const std::string& url) override { benchmark::DoNotOptimize(url.data()); }
    UrlAdmission AdmitUrl(const GuardContext& context, std::string_view url) override
    {
        return wayfend::AdmitUrl(context.ForAdmission(), url);
    }
    void WriteLog(std::string_view, LogCount, LogBox) override {}
};

std::vector<std::string> AllowedUrls()
{
    return List().Rotation([](int n) { return "https://news." + SchoolHost(n) + "/term/plan.htm?week=3"; });
}

std::vector<std::string> RefusedUrls()
{
    return List().Rotation([](int n) { return "https://ads." + SchoolHost(n) + ".example/x.js"; });
}

void BareLookup(benchmark::State& state)
{
    const std::vector<std::string> keys = List().Rotation(SchoolHost);
    if (!List().list.HasHostKey(keys.front()))
        state.SkipWithError("the key is not in the index");
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(List().list.HasHostKey(keys[i++ % kRotation]));
}

void AdmissionAllowed(benchmark::State& state)
{
    const std::vector<std::string> urls = AllowedUrls();
    const AdmissionContext admission{&List().list, /*adminMode=*/false, FileUrlsSetting(List().settings)};
    if (AdmitUrl(admission, urls.front()) != UrlAdmission::Allowed)
        state.SkipWithError("unexpected admission result");
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(AdmitUrl(admission, urls[i++ % kRotation]));
}

// Every navigation is the first since the user's click, so a refusal requests the sound.
void RunGuard(benchmark::State& state, const std::vector<std::string>& urls, bool expectCancel)
{
    BenchHost host;
    CNavigationGuard guard(host);
    if (guard.OnBeforeNavigate2(urls.front()).cancelled != expectCancel)
        state.SkipWithError("unexpected guard decision");
    std::size_t i = 0;
    for (auto _ : state) {
        guard.SetNavCount(0);
        NavigationDecision decision = guard.OnBeforeNavigate2(urls[i++ % kRotation]);
        // As the view carries it out.
        if (decision.SoundRequests() != 0)
            PlayRejectSound(List().settings, kSilentPlayer);
        benchmark::DoNotOptimize(decision);
    }
}

void GuardAllowed(benchmark::State& state)
{
    RunGuard(state, AllowedUrls(), /*expectCancel=*/false);
}

void GuardRefused(benchmark::State& state)
{
    RunGuard(state, RefusedUrls(), /*expectCancel=*/true);
}

BENCHMARK(BareLookup);
BENCHMARK(AdmissionAllowed);
BENCHMARK(GuardAllowed);
BENCHMARK(GuardRefused);

}  // namespace
}  // namespace wayfend

int main(int argc, char** argv)
{
    return wayfend::bench::RunWithRatios(argc, argv, wayfend::kBaselineName);
}
