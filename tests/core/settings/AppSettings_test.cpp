// The application settings: what start-up reads into the settings and the debug level.
#include "tests/core/support/TempDir.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Scrambler.h"
#include "core/settings/SettingsStore.h"
#include "core/support/Sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace wayfend {
namespace {

using test::TempDir;

// Loads the decoded settings text as start-up does and reads the settings from it, with the
// resource folder "/opt/wayfend/1033".
class AppSettingsLoad : public ::testing::Test {
protected:
    void Load(std::string plain)
    {
        ScrambleText(plain);
        m_store.Load(m_dir.Write("Wayfend.ini", plain));
        m_settings = ReadAppSettings(m_store, "/opt/wayfend/1033");
    }

    TempDir m_dir;
    CSettingsStore m_store;
    CAppSettings m_settings;
};

TEST_F(AppSettingsLoad, DefaultsWhenNothingIsStored)
{
    Load("Setup\tName\tKids\r\n");
    EXPECT_EQ(m_settings.adminPassword, "");
    EXPECT_EQ(m_settings.sitesFilePath, "/opt/wayfend/1033/wayfend.wfd");
    EXPECT_EQ(m_settings.allowFileUrls, 1);
    EXPECT_EQ(m_settings.playUrlRejectSound, 1);
    EXPECT_EQ(m_settings.allowPrint, 1);
    EXPECT_EQ(m_settings.allowMailTo, 0);
    // The word rules ("java", "google") are on until the administrator turns them off.
    EXPECT_EQ(m_settings.allowJavaGoogleUrls, 0);
    EXPECT_EQ(m_settings.welcomeUrl, kDefaultWelcomePage);
    // Outside the kiosk session nothing is reset by default.
    EXPECT_EQ(m_settings.idleResetMinutes, 0);
    EXPECT_EQ(m_settings.playSounds, Sounds::On);
}

TEST_F(AppSettingsLoad, PlaySoundsOffOnlyForZero)
{
    struct Case {
        std::string value;
        Sounds expected;
    };
    const Case cases[] = {{"0", Sounds::Off}, {"1", Sounds::On}, {"2", Sounds::On}, {"", Sounds::Off}};
    for (const Case& c : cases) {
        Load("Setup\tPlaySounds\t" + c.value + "\r\n");
        EXPECT_EQ(m_settings.playSounds, c.expected) << c.value;
    }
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
        EXPECT_EQ(m_settings.idleResetMinutes, c.expected) << c.value;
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
        EXPECT_EQ(m_settings.sitesFilePath, c.expected) << c.stored;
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
        EXPECT_EQ(m_settings.adminPassword, c.expected) << c.line;
    }
}

TEST_F(AppSettingsLoad, EmptyFlagReadsAsZeroWhileAnAbsentOneTakesItsDefault)
{
    Load("Setup\tAllowPrint\t\r\nSetup\tAllowFileUrls\tno\r\n");
    EXPECT_EQ(m_settings.allowPrint, 0);
    EXPECT_EQ(m_settings.allowFileUrls, 0);
    EXPECT_EQ(m_settings.playUrlRejectSound, 1);
}

// A switch of the preferences is on for any number but 0, as the file may hold one written by
// hand; what is not a number is 0.
TEST_F(AppSettingsLoad, SwitchOnForAnyNumberButZero)
{
    struct Case {
        std::string value;
        bool on;
    };
    const Case cases[] = {{"1", true}, {"2", true}, {"-1", true}, {"0", false}, {"", false}, {"no", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Load("Setup\tAllowFileUrls\t" + c.value + "\r\nSetup\tPlayUrlRejectSound\t" + c.value
            + "\r\nSetup\tAllowPrint\t" + c.value + "\r\nSetup\tAllowMailTo\t" + c.value
            + "\r\nSetup\tAllowJavaGoogleUrls\t" + c.value + "\r\n");
        EXPECT_EQ(m_settings.allowFileUrls, c.on);
        EXPECT_EQ(m_settings.playUrlRejectSound, c.on);
        EXPECT_EQ(m_settings.allowPrint, c.on);
        EXPECT_EQ(m_settings.allowMailTo, c.on);
        EXPECT_EQ(m_settings.allowJavaGoogleUrls, c.on);
    }
}

TEST_F(AppSettingsLoad, WelcomeIsTakenAsStored)
{
    Load("Setup\tWelcome\thttp://127.0.0.1:8080/start.htm\r\n");
    EXPECT_EQ(m_settings.welcomeUrl, "http://127.0.0.1:8080/start.htm");
}

// A settings file read again while the program runs: what takes effect at once, and what
// waits for the next start.
TEST_F(AppSettingsLoad, TakenInWhileRunningAllButTheStartPage)
{
    Load("Setup\tWelcome\thttp://127.0.0.1/start.htm\r\n");
    const CAppSettings running = m_settings;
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
        // Another number that means on is the same switch.
        {"Setup\tAllowPrint\t2\r\n", false, false, false},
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
        // Heard from the next sound on; nothing on screen changes.
        {"Setup\tPlaySounds\t0\r\n", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Load("Setup\tWelcome\thttp://127.0.0.1/start.htm\r\n" + c.line);
        const AppSettingsTakeIn takeIn = TakeInAppSettings(running, m_settings);
        EXPECT_EQ(takeIn.changed, c.changed);
        EXPECT_EQ(takeIn.sitesFileChanged, c.sitesFileChanged);
        EXPECT_EQ(takeIn.printingRefused, c.printingRefused);
        EXPECT_EQ(takeIn.settings.welcomeUrl, "http://127.0.0.1/start.htm");
        EXPECT_EQ(takeIn.settings.playSounds, m_settings.playSounds);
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
        EXPECT_EQ(ReadDebugLevel(m_store), c.expected) << c.value;
    }
}

// The reject sound plays only while its preference and sounds are both on.
TEST(RejectSound, FollowsThePreferenceAndPlaySounds)
{
    struct Case {
        int playUrlRejectSound;
        Sounds playSounds;
        bool heard;
    };
    const Case cases[] = {
        {1, Sounds::On, true},
        {0, Sounds::On, false},
        {1, Sounds::Off, false},
        {0, Sounds::Off, false},
    };
    for (const Case& c : cases) {
        std::vector<int> played;
        const SoundPlayer player = [&played](int resourceId) { played.push_back(resourceId); };
        CAppSettings settings;
        settings.playUrlRejectSound = c.playUrlRejectSound;
        settings.playSounds = c.playSounds;
        PlayRejectSound(settings, player);
        EXPECT_EQ(played, c.heard ? std::vector<int>{kRejectSoundResource} : std::vector<int>{})
            << c.playUrlRejectSound << " " << (c.playSounds == Sounds::On);
    }
}

}  // namespace
}  // namespace wayfend
