// The application settings: what start-up reads into AppSettings and the debug level.
#include "tests/core/support/TempDir.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Scrambler.h"
#include "core/settings/SettingsAccess.h"
#include "core/settings/SettingsStore.h"
#include "core/support/FileUtils.h"
#include "core/support/Sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace wayfend {
namespace {

using test::TempDir;

// Loads the decoded settings text as start-up does and fills AppSettings from it.
class AppSettingsLoad : public ::testing::Test {
protected:
    void Load(std::string plain)
    {
        ScrambleText(plain);
        m_store.Load(m_dir.Write("Wayfend.ini", plain));
        SetSettingsStore(&m_store);
        SetResourceFolder("/opt/wayfend/1033");
        LoadAppSettings();
    }
    void TearDown() override
    {
        SetSettingsStore(nullptr);
        ResetProgramFolders();
    }

    TempDir m_dir;
    CSettingsStore m_store;
};

TEST_F(AppSettingsLoad, DefaultsWhenNothingIsStored)
{
    Load("Setup\tName\tKids\r\n");
    EXPECT_EQ(AppSettings.adminPassword, "");
    EXPECT_EQ(AppSettings.sitesFilePath, "/opt/wayfend/1033/wayfend.wfd");
    EXPECT_EQ(AppSettings.allowFileUrls, 1);
    EXPECT_EQ(AppSettings.playUrlRejectSound, 1);
    EXPECT_EQ(AppSettings.allowPrint, 1);
    EXPECT_EQ(AppSettings.allowMailTo, 0);
    // The word rules ("java", "google") are on until the administrator turns them off.
    EXPECT_EQ(AppSettings.allowJavaGoogleUrls, 0);
    EXPECT_EQ(AppSettings.welcomeUrl, kDefaultWelcomePage);
    // Outside the kiosk session nothing is reset by default.
    EXPECT_EQ(AppSettings.idleResetMinutes, 0);
}

TEST_F(AppSettingsLoad, IdleResetMinutesFromZeroToADay)
{
    struct Case {
        std::string value;
        int expected;
    };
    const Case cases[] = {{"5", 5}, {"0", 0}, {"-7", 0}, {"1440", 1440}, {"99999", 1440}, {"soon", 0}};
    for (const Case& c : cases) {
        Load("Setup\tIdleResetMinutes\t" + c.value + "\r\n");
        EXPECT_EQ(AppSettings.idleResetMinutes, c.expected) << c.value;
    }
}

TEST_F(AppSettingsLoad, SitesFileWithoutAFolderLiesInTheResourceFolder)
{
    struct Case {
        std::string stored;
        std::string expected;
    };
    const Case cases[] = {
        {"lists.wfd", "/opt/wayfend/1033/lists.wfd"},
        {"/srv/lists/school.wfd", "/srv/lists/school.wfd"},
        {"lists/school.wfd", "lists/school.wfd"},
    };
    for (const Case& c : cases) {
        Load("Setup\tSitesFile\t" + c.stored + "\r\n");
        EXPECT_EQ(AppSettings.sitesFilePath, c.expected) << c.stored;
    }
}

// "Magic" holds a password's Argon2id hash, or an older installation's plain password of 1 to
// 12 characters; anything else sets no password.
TEST_F(AppSettingsLoad, MagicIsAHashOrAPasswordOfOneToTwelveCharacters)
{
    const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$QWxsIHRoZSBzYWx0$SGFzaCBvZiB0aGUgcGFzc3dvcmQ";
    struct Case {
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {"Setup\tMagic\t" + hash + "\r\n", hash},
        {"Setup\tMagic\t123456789012\r\n", "123456789012"},
        {"Setup\tMagic\t1234567890123\r\n", ""},
        {"Setup\tMagic\t\r\n", ""},
        {"Setup\tMagic\ta\r\n", "a"},
        {"Setup\tName\tno magic\r\n", ""},
    };
    for (const Case& c : cases) {
        Load(c.line);
        EXPECT_EQ(AppSettings.adminPassword, c.expected) << c.line;
    }
}

TEST_F(AppSettingsLoad, EmptyFlagReadsAsZeroWhileAnAbsentOneTakesItsDefault)
{
    Load("Setup\tAllowPrint\t\r\nSetup\tAllowFileUrls\tno\r\n");
    EXPECT_EQ(AppSettings.allowPrint, 0);
    EXPECT_EQ(AppSettings.allowFileUrls, 0);
    EXPECT_EQ(AppSettings.playUrlRejectSound, 1);
}

TEST_F(AppSettingsLoad, WelcomeIsTakenAsStored)
{
    Load("Setup\tWelcome\thttp://127.0.0.1:8080/start.htm\r\n");
    EXPECT_EQ(AppSettings.welcomeUrl, "http://127.0.0.1:8080/start.htm");
}

// A settings file read again while the program runs: what takes effect at once, and what
// waits for the next start.
TEST_F(AppSettingsLoad, TakenInWhileRunningAllButTheStartPage)
{
    Load("Setup\tWelcome\thttp://127.0.0.1/start.htm\r\n");
    const CAppSettings running = AppSettings;
    struct Case {
        std::string line;
        bool changed;
        bool sitesFileChanged;
        bool printingRefused;
    };
    const Case cases[] = {
        {"Setup\tName\tsame as before\r\n", false, false, false},
        {"Setup\tAllowPrint\t0\r\n", true, false, true},
        {"Setup\tAllowPrint\t1\r\n", false, false, false},
        {"Setup\tAllowMailTo\t1\r\n", true, false, false},
        {"Setup\tAllowFileUrls\t0\r\n", true, false, false},
        {"Setup\tPlayUrlRejectSound\t0\r\n", true, false, false},
        {"Setup\tMagic\tnew-pass\r\n", true, false, false},
        {"Setup\tSitesFile\tother.wfd\r\n", true, true, false},
        {"Setup\tAllowJavaGoogleUrls\t1\r\n", true, false, false},
        {"Setup\tIdleResetMinutes\t7\r\n", true, false, false},
        // Only start-up applies these.
        {"Setup\tWelcome\thttp://127.0.0.1/other.htm\r\n", false, false, false},
        {"Setup\tDebugView\t5813\r\n", false, false, false},
        {"Setup\tDisplayImagesInTree\t1\r\n", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Load("Setup\tWelcome\thttp://127.0.0.1/start.htm\r\n" + c.line);
        const AppSettingsTakeIn takeIn = TakeInAppSettings(running, AppSettings);
        EXPECT_EQ(takeIn.changed, c.changed);
        EXPECT_EQ(takeIn.sitesFileChanged, c.sitesFileChanged);
        EXPECT_EQ(takeIn.printingRefused, c.printingRefused);
        EXPECT_EQ(takeIn.settings.welcomeUrl, "http://127.0.0.1/start.htm");
    }
    // Printing switched back on is no refusal.
    CAppSettings refused = running;
    refused.allowPrint = 0;
    EXPECT_FALSE(TakeInAppSettings(refused, running).printingRefused);
}

TEST_F(AppSettingsLoad, DebugModeOnlyFor5813)
{
    struct Case {
        std::string value;
        int expected;
    };
    const Case cases[] = {{"5813", kDebugModeLevel}, {"0", 0}, {"5812", 0}, {"", 0}, {"58130", 0}};
    for (const Case& c : cases) {
        Load("Setup\tDebugView\t" + c.value + "\r\n");
        EXPECT_EQ(ReadDebugLevel(), c.expected) << c.value;
    }
}

// The reject sound plays only while its preference is on (sounds are on when nothing says).
TEST(RejectSound, FollowsThePreference)
{
    std::vector<int> played;
    SetSoundPlayer([&played](int resourceId) { played.push_back(resourceId); });
    ResetSoundSetting();
    AppSettings = CAppSettings{};
    AppSettings.playUrlRejectSound = 1;
    PlayRejectSound();
    AppSettings.playUrlRejectSound = 0;
    PlayRejectSound();
    EXPECT_EQ(played, std::vector<int>{kRejectSoundResource});
    SetSoundPlayer({});
    ResetSoundSetting();
    AppSettings = CAppSettings{};
}

}  // namespace
}  // namespace wayfend
