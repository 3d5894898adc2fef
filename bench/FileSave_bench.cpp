// The cost of a save that keeps what was set on the file (ReplaceFileContents: links followed,
// mode, owner and group carried over, stale temporary files swept) against the bare atomic
// replace it grew from (GLib's g_file_set_contents_full, consistent and durable), for a
// settings file and a full sites list; and the sweep of stale temporary files that every load
// now makes. Both replaces flush the file to the disk, so the figures depend on the file system
// of the folder: the benchmark writes into the current folder's "file-save-bench-*".
#include "core/support/FileUtils.h"
#include "bench/BenchFolder.h"

#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

using namespace wayfend;

bench::BenchFolder& Folder()
{
    // In the current folder: the saves are timed on a disk, not on a memory file system.
    static bench::BenchFolder folder((std::filesystem::current_path() / "file-save-bench-XXXXXX").string());
    return folder;
}

// A settings file holds a few dozen lines; a full sites list 32 767 lines of about 90 bytes.
constexpr int kSettingsBytes = 3000;
constexpr int kFullListBytes = 32767 * 90;

std::string Content(int size)
{
    std::string bytes(static_cast<std::size_t>(size), 'x');
    for (std::size_t i = 80; i < bytes.size(); i += 81)
        bytes[i] = '\n';
    return bytes;
}

bool BareAtomicReplace(const std::string& path, const std::string& bytes)
{
    return g_file_set_contents_full(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()),
        static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0666,
        nullptr);
}

template <bool (*Replace)(const std::string&, std::string_view)>
void Save(benchmark::State& state, const std::string& path)
{
    const std::string bytes = Content(static_cast<int>(state.range(0)));
    Replace(path, bytes);
    for (auto _ : state) {
        if (!Replace(path, bytes))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

bool Bare(const std::string& path, std::string_view bytes)
{
    return BareAtomicReplace(path, std::string(bytes));
}

void BM_BareAtomicReplace(benchmark::State& state)
{
    Save<Bare>(state, Folder().File("bare_" + std::to_string(state.range(0))));
}

void BM_ReplaceFileContents(benchmark::State& state)
{
    Save<ReplaceFileContents>(state, Folder().File("kept_" + std::to_string(state.range(0))));
}

// The sweep alone, in a folder as a program folder's resource folder holds it.
void BM_RemoveStaleSaveFiles(benchmark::State& state)
{
    const std::string path = Folder().File("Wayfend.ini");
    BareAtomicReplace(path, Content(kSettingsBytes));
    for (auto _ : state)
        RemoveStaleSaveFiles(path);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(kSettingsBytes)->Arg(kFullListBytes)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_BareAtomicReplace)->Apply(Sizes);
BENCHMARK(BM_ReplaceFileContents)->Apply(Sizes);
BENCHMARK(BM_RemoveStaleSaveFiles)->Unit(benchmark::kMicrosecond);

// Google Benchmark's console output, then for each size the median save (or the only run) of
// ReplaceFileContents as a ratio to the bare atomic replace.
class SaveRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                m_medians[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const
    {
        auto bare = m_medians.find("BM_BareAtomicReplace");
        auto kept = m_medians.find("BM_ReplaceFileContents");
        if (bare == m_medians.end() || kept == m_medians.end())
            return;
        std::printf("\nMedian save, ReplaceFileContents over the bare atomic replace:\n");
        for (const auto& [size, time] : kept->second) {
            auto base = bare->second.find(size);
            if (base != bare->second.end() && base->second > 0)
                std::printf("  %-10s bytes %10.1f us  %10.1f us  %6.2f x\n", size.c_str(), base->second, time,
                    time / base->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_medians;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SaveRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
