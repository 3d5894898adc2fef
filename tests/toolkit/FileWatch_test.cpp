// The watch of a file that other programs change: each way a file is saved is noticed, by the
// system's notification and by polling alike, and the owner is told from the main loop, never
// while a modal run is open.
#include "toolkit/FileWatch.h"

#include "tests/core/support/TempDir.h"

#include <gtest/gtest.h>

#include <glibmm/main.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace wayfend {
namespace {

using test::TempDir;

constexpr CFileWatch::Timing kTiming{.settleMs = 50, .pollMs = 100, .modalRetryMs = 50};

// Runs the main loop until the condition holds or the time is over; whether it holds.
bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Glib::RefPtr<Glib::MainContext> context = Glib::MainContext::get_default();
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        // Wakes the loop at least every 10 ms, so the deadline is kept without a change.
        sigc::connection tick = Glib::signal_timeout().connect([] { return false; }, 10);
        context->iteration(/*may_block=*/true);
        tick.disconnect();
    }
    return condition();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

struct SaveCase {
    const char* what;
    std::function<void(const TempDir& dir, const std::string& path)> save;
};

const SaveCase kSaves[] = {
    {"replaced by a rename, as an atomic save does",
        [](const TempDir& dir, const std::string& path) {
            const std::string temporary = dir.Write(".list.saving", "replaced");
            ASSERT_EQ(std::rename(temporary.c_str(), path.c_str()), 0);
        }},
    {"written in place", [](const TempDir&, const std::string& path) { WriteFile(path, "in place, longer"); }},
    {"removed, then made again",
        [](const TempDir&, const std::string& path) {
            ASSERT_EQ(::unlink(path.c_str()), 0);
            WriteFile(path, "again");
        }},
};

class FileWatchTest : public ::testing::TestWithParam<CFileWatch::Notice> {};

TEST_P(FileWatchTest, EveryWayOfSavingIsNoticed)
{
    for (const SaveCase& c : kSaves) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.Write("list", "before");
        int told = 0;
        CFileWatch watch(path, GetParam(), [&] { ++told; }, kTiming);
        c.save(dir, path);
        EXPECT_TRUE(RunUntil([&] { return told > 0; })) << "never told";
    }
}

TEST_P(FileWatchTest, TheFileALinkNamesIsWatched)
{
    TempDir dir;
    const std::string target = dir.Write("target", "before");
    const std::string link = dir.File("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    int told = 0;
    CFileWatch watch(link, GetParam(), [&] { ++told; }, kTiming);
    const std::string temporary = dir.Write(".target.saving", "replaced");
    ASSERT_EQ(std::rename(temporary.c_str(), target.c_str()), 0);
    EXPECT_TRUE(RunUntil([&] { return told > 0; }));
}

TEST_P(FileWatchTest, NeverToldWhileAModalRunIsOpen)
{
    TempDir dir;
    const std::string path = dir.Write("list", "before");
    int told = 0;
    int toldDuringTheRun = -1;
    int depthWhenTold = 0;
    CFileWatch watch(path, GetParam(), [&] {
        ++told;
        depthWhenTold = g_main_depth();
    }, kTiming);

    // A handler of the main loop runs a loop of its own, as a dialog does, and the file changes
    // meanwhile; the run lasts several times what the change needs to be told.
    Glib::signal_idle().connect_once([&] {
        WriteFile(path, "changed during the run");
        Glib::RefPtr<Glib::MainLoop> run = Glib::MainLoop::create();
        Glib::signal_timeout().connect_once([run] { run->quit(); }, 600);
        run->run();
        toldDuringTheRun = told;
    });
    EXPECT_TRUE(RunUntil([&] { return told > 0; }));
    EXPECT_EQ(toldDuringTheRun, 0);
    EXPECT_EQ(depthWhenTold, 1);
}

INSTANTIATE_TEST_SUITE_P(ByNotice, FileWatchTest,
    ::testing::Values(CFileWatch::Notice::Monitor, CFileWatch::Notice::Poll),
    [](const ::testing::TestParamInfo<CFileWatch::Notice>& info) {
        return info.param == CFileWatch::Notice::Monitor ? std::string("Monitor") : std::string("Poll");
    });

}  // namespace
}  // namespace wayfend
