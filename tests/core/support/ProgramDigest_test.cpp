// The installation check: a program file against the digest file named after it, and the
// running program (this test) against the digest file beside its own file.
#include "tests/core/support/TempDir.h"
#include "core/support/ProgramDigest.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace wayfend {
namespace {

using test::TempDir;

constexpr const char* kProgramBytes = "the program's bytes";

std::string DigestOf(const std::string& bytes)
{
    std::unique_ptr<gchar, decltype(&g_free)> digest(
        g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size()),
        &g_free);
    return digest.get();
}

TEST(ProgramDigest, TheDigestFileMustNameTheFilesDigest)
{
    const std::string digest = DigestOf(kProgramBytes);
    std::string upper = digest;
    for (char& c : upper)
        c = g_ascii_toupper(c);
    struct Case {
        const char* label;
        std::optional<std::string> digestFile;
        bool unchanged;
    };
    const Case cases[] = {
        {"as the build writes it", digest + "\n", true},
        {"upper-case hex", upper, true},
        {"as sha256sum writes it", digest + "  wayfend\n", true},
        {"another file's digest", DigestOf("another program") + "\n", false},
        {"a digest cut short", digest.substr(0, 63), false},
        {"empty", "", false},
        {"missing", std::nullopt, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string program = dir.Write("wayfend", kProgramBytes);
        if (c.digestFile)
            dir.Write("wayfend.sha256", *c.digestFile);
        EXPECT_EQ(IsProgramFileUnchanged(program), c.unchanged) << c.label;
    }
}

TEST(ProgramDigest, TheNameChoosesTheDigestFileAndTheContentsAreWhatIsChecked)
{
    TempDir dir;
    const std::string original = dir.Write("wayfend", kProgramBytes);
    dir.Write("wayfend.sha256", DigestOf(kProgramBytes) + "\n");
    const std::string renamed = dir.Write("kiosk", kProgramBytes);
    const std::string changed = dir.Write("changed", std::string(kProgramBytes) + "!");

    // A program under another name has no digest file of its own until one is written.
    EXPECT_FALSE(IsProgramFileUnchanged(renamed));
    dir.Write("kiosk.sha256", DigestOf(kProgramBytes) + "\n");
    EXPECT_TRUE(IsProgramFileUnchanged(renamed));
    // The bytes checked are the contents given, whatever lies at the named path.
    EXPECT_TRUE(IsProgramFileUnchanged(renamed, original));
    EXPECT_FALSE(IsProgramFileUnchanged(renamed, changed));
    EXPECT_FALSE(IsProgramFileUnchanged(original, dir.File("unreadable")));
}

// This test is itself a running program: the check reads its file through /proc/self/exe and
// the digest file beside it.
TEST(ProgramDigest, TheRunningProgramIsCheckedAgainstTheDigestFileNamedAfterIt)
{
    std::unique_ptr<gchar, decltype(&g_free)> self(g_file_read_link("/proc/self/exe", nullptr), &g_free);
    ASSERT_TRUE(self);
    const std::string digestPath = DigestPathOf(self.get());
    struct Removal {
        std::string path;
        ~Removal() { std::remove(path.c_str()); }
    } removal{digestPath};
    std::remove(digestPath.c_str());
    EXPECT_FALSE(IsRunningProgramUnchanged());

    std::optional<std::string> digest = ComputeFileDigest(self.get());
    ASSERT_TRUE(digest);
    ASSERT_TRUE(g_file_set_contents(digestPath.c_str(), (*digest + "\n").c_str(), -1, nullptr));
    EXPECT_TRUE(IsRunningProgramUnchanged());

    ASSERT_TRUE(g_file_set_contents(digestPath.c_str(), DigestOf(kProgramBytes).c_str(), -1, nullptr));
    EXPECT_FALSE(IsRunningProgramUnchanged());
}

}  // namespace
}  // namespace wayfend
