// The Preferences dialog's OK: path checks, the sites file change count, and the flags
// stored in the settings and in the settings file.
#include "tests/core/support/TempDir.h"
#include "core/admin/Preferences.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Scrambler.h"
#include "core/settings/SettingsStore.h"
#include "core/support/FileUtils.h"
#include "core/support/IdleReset.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace wayfend {
namespace {

using test::TempDir;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string plain = "Setup\tName\tKids\r\n";
        ScrambleText(plain);
        m_store.Load(m_dir.Write("Wayfend.ini", plain));
        Restart();
    }
    // Start-up's reading of the settings file.
    void Restart() { m_settings = ReadAppSettings(m_store, m_dir.Path()); }
    std::string Stored(const char* key) const { return m_store.GetString("Setup", key, "absent"); }

    TempDir m_dir;
    CSettingsStore m_store;
    CAppSettings m_settings;
};

// Paths: trimmed; empty, too long or split by a tab or line break refused with nothing stored; only a different one counts.
TEST_F(PreferencesTest, SitesFilePath)
{
    const std::string current = m_settings.sitesFilePath;
    struct Case {
        const char* name;
        std::string path;
        std::string message;
        int changed;
        std::string storedPath;
    };
    const Case cases[] = {
        {"same file", current, "", 0, "absent"},
        {"same file with blanks around", "  " + current + "\t", "", 0, "absent"},
        {"other letter case is another file", m_dir.File("WAYFEND.wfd"), "", 1, m_dir.File("WAYFEND.wfd")},
        {"new file", "/srv/lists/school.wfd", "", 1, "/srv/lists/school.wfd"},
        {"empty", "   ", kSitesFileNameEmpty, 0, "absent"},
        {"longest a setting holds", "/" + std::string(kMaxSitesFilePath - 2, 'p'), "", 1,
            "/" + std::string(kMaxSitesFilePath - 2, 'p')},
        {"too long", "/" + std::string(kMaxSitesFilePath - 1, 'p'), kSitesFilePathTooLong, 0, "absent"},
        // A file name may hold a line break, the settings file's line may not: the rest of the
        // name would be read as a setting of its own.
        {"line break in the name", "/tmp/x\r\nSetup\tWelcome\thttp://evil.example/",
            kSitesFilePathHoldsLineBreak, 0, "absent"},
        {"tab in the name", "/tmp/a\tb.wfd", kSitesFilePathHoldsLineBreak, 0, "absent"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        PreferencesChoices choices = CurrentPreferences(m_settings);
        choices.sitesFilePath = c.path;
        choices.allowMailTo = 1;
        int changed = 0;
        EXPECT_EQ(StorePreferences(m_settings, m_store, choices, changed), c.message) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(Stored("SitesFile"), c.storedPath) << c.name;
        // A refused path stores nothing, not even the flags.
        EXPECT_EQ(Stored("AllowMailTo"), c.message.empty() ? "1" : "absent") << c.name;
        EXPECT_EQ(m_settings.sitesFilePath, c.changed ? c.storedPath : current) << c.name;
    }
}

// The flags go into the settings and the settings file as 1 or 0, and last a restart.
TEST_F(PreferencesTest, FlagsAreStored)
{
    PreferencesChoices choices = CurrentPreferences(m_settings);
    EXPECT_EQ(choices.allowPrint, 1);
    EXPECT_EQ(choices.allowMailTo, 0);
    EXPECT_EQ(choices.allowJavaGoogleUrls, 0);
    choices.playUrlRejectSound = 0;
    choices.allowPrint = 0;
    choices.allowFileUrls = 0;
    choices.allowMailTo = 5;
    choices.allowJavaGoogleUrls = 1;
    int changed = 0;
    EXPECT_EQ(StorePreferences(m_settings, m_store, choices, changed), "");
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(m_settings.allowMailTo, 1);
    EXPECT_EQ(Stored("PlayUrlRejectSound"), "0");
    EXPECT_EQ(Stored("AllowPrint"), "0");
    EXPECT_EQ(Stored("AllowFileUrls"), "0");
    EXPECT_EQ(Stored("AllowMailTo"), "1");
    EXPECT_EQ(Stored("AllowJavaGoogleUrls"), "1");

    m_store.Load(m_store.FilePath());
    Restart();
    EXPECT_EQ(m_settings.allowPrint, 0);
    EXPECT_EQ(m_settings.allowMailTo, 1);
    EXPECT_EQ(m_settings.allowJavaGoogleUrls, 1);
}

// A write of the preferences that failed says so and why; the choices hold in memory.
TEST_F(PreferencesTest, FailedWriteSaysWhy)
{
    const std::string path = m_store.FilePath();
    // Nothing can be written where a folder stands in the file's place, whoever runs the test.
    std::filesystem::rename(path, path + ".away");
    std::filesystem::create_directory(path);
    PreferencesChoices choices = CurrentPreferences(m_settings);
    choices.allowPrint = 0;
    int changed = 0;
    EXPECT_EQ(StorePreferences(m_settings, m_store, choices, changed), PreferencesNotStoredMessage(path, SaveProblemOf(EISDIR)));
    EXPECT_EQ(m_settings.allowPrint, 0);
    std::filesystem::remove(path);
    std::filesystem::rename(path + ".away", path);
    EXPECT_NE(PreferencesNotStoredMessage(path, SaveProblemOf(ENOSPC)).find("no space left"), std::string::npos);
}

// The idle reset's minutes: 0 to 1440, refused with nothing stored outside that; written only
// when they changed, so that a default (the kiosk session's 5) is not pinned by an unrelated OK.
TEST_F(PreferencesTest, IdleResetMinutes)
{
    struct Case {
        int minutes;
        std::string message;
        std::string stored;
    };
    const Case cases[] = {
        {0, "", "absent"},
        {5, "", "5"},
        {kMaxIdleResetMinutes, "", "1440"},
        {-1, kIdleResetOutOfRange, "absent"},
        {kMaxIdleResetMinutes + 1, kIdleResetOutOfRange, "absent"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        PreferencesChoices choices = CurrentPreferences(m_settings);
        EXPECT_EQ(choices.idleResetMinutes, 0);
        choices.idleResetMinutes = c.minutes;
        choices.allowMailTo = 1;
        int changed = 0;
        EXPECT_EQ(StorePreferences(m_settings, m_store, choices, changed), c.message) << c.minutes;
        EXPECT_EQ(Stored("IdleResetMinutes"), c.stored) << c.minutes;
        EXPECT_EQ(Stored("AllowMailTo"), c.message.empty() ? "1" : "absent") << c.minutes;
        EXPECT_EQ(m_settings.idleResetMinutes, c.message.empty() ? c.minutes : 0) << c.minutes;
    }
    // Stored minutes last a restart.
    PreferencesChoices choices = CurrentPreferences(m_settings);
    choices.idleResetMinutes = 12;
    int changed = 0;
    EXPECT_EQ(StorePreferences(m_settings, m_store, choices, changed), "");
    m_store.Load(m_store.FilePath());
    Restart();
    EXPECT_EQ(m_settings.idleResetMinutes, 12);
}

}  // namespace
}  // namespace wayfend
