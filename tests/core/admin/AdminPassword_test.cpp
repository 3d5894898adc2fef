// The administrator password: Argon2id hashes that verify only the exact password, older plain
// passwords still accepted, and every password write storing a hash that the settings file
// holds whole.
#include "tests/core/support/TempDir.h"
#include "core/admin/AdminMode.h"
#include "core/admin/AdminPassword.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Scrambler.h"
#include "core/settings/SettingsStore.h"
#include "core/support/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wayfend {
namespace {

using test::ReadBytes;
using test::TempDir;

std::string HashOf(std::string_view password)
{
    std::optional<std::string> hash = HashAdminPassword(password);
    EXPECT_TRUE(hash.has_value());
    return hash.value_or("");
}

// What "Magic" sets a password: a hash, or a plain password of 1 to 12 characters.
TEST(AdminPassword, AcceptableMagic)
{
    struct Case {
        std::string magic;
        bool acceptable;
        bool hash;
    };
    const Case cases[] = {
        {"", false, false},
        {"a", true, false},
        {"123456789012", true, false},
        {"1234567890123", false, false},
        // A plain password may itself begin like a hash; within 12 characters it stays plain.
        {"$argon2id$ab", true, false},
        {"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA", true, true},
        {"$argon2i$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAcceptableMagic(c.magic), c.acceptable) << c.magic;
        EXPECT_EQ(IsPasswordHash(c.magic), c.hash) << c.magic;
    }
}

// A stored hash or plain password matches the exact text only, letter case counting.
TEST(AdminPassword, MatchesOnlyTheExactPassword)
{
    const std::string hash = HashOf("CaSe12");
    struct Case {
        std::string stored;
        std::string entered;
        bool matches;
    };
    const Case cases[] = {
        {hash, "CaSe12", true},
        {hash, "case12", false},
        {hash, "CaSe12 ", false},
        {hash, "", false},
        {"OldPass", "OldPass", true},
        {"OldPass", "oldpass", false},
        {"OldPass", "OldPas", false},
        {"", "", false},
        // A hash cut short by a too small field verifies nothing.
        {hash.substr(0, hash.size() - 3) + "...", "CaSe12", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdminPasswordMatches(c.stored, c.entered), c.matches) << c.entered;
}

// Every hash has its own salt, and none contains the password.
TEST(AdminPassword, HashesAreSaltedAndFitASetting)
{
    const std::string password = "abcdefghijkl";
    const std::string first = HashOf(password);
    const std::string second = HashOf(password);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.starts_with(kPasswordHashPrefix));
    EXPECT_EQ(first.find(password), std::string::npos);
    EXPECT_LT(first.size(), kSettingValueSize);
    EXPECT_TRUE(AdminPasswordMatches(first, password));
    EXPECT_TRUE(AdminPasswordMatches(second, password));
}

// Password writes through the settings file, as start-up reads it back.
class StoredPassword : public ::testing::Test {
protected:
    void Load(std::string plain)
    {
        ScrambleText(plain);
        m_path = m_dir.Write("Wayfend.ini", plain);
        m_store.Load(m_path);
        m_settings = ReadAppSettings(m_store, m_dir.Path());
    }
    // The settings file as text, and start-up's reading of it.
    std::string FileText() const
    {
        std::string text = ReadBytes(m_path);
        UnscrambleText(text);
        return text;
    }
    void Restart()
    {
        m_store.Load(m_path);
        m_settings = ReadAppSettings(m_store, m_dir.Path());
    }
    AdminContext Admin() { return AdminContext{m_settings, m_store, m_adminMode, m_guesses, nullptr, "/opt/wayfend/"}; }

    TempDir m_dir;
    std::string m_path;
    CSettingsStore m_store;
    CAppSettings m_settings;
    bool m_adminMode = false;
    CPasswordGuesses m_guesses;
};

TEST_F(StoredPassword, NewPasswordIsStoredAsAHashAndWorksAfterARestart)
{
    Load("Setup\tName\tKids\r\n");
    EXPECT_FALSE(IsAdminPasswordSet(m_settings));
    ASSERT_EQ(StoreAdminPassword(m_settings, m_store, "Kids2026"), PasswordWrite::Stored);
    EXPECT_TRUE(IsPasswordHash(m_settings.adminPassword));
    EXPECT_EQ(FileText().find("Kids2026"), std::string::npos);

    Restart();
    EXPECT_TRUE(IsPasswordHash(m_settings.adminPassword));
    EXPECT_TRUE(IsAdminPassword(m_settings, "Kids2026"));
    EXPECT_FALSE(IsAdminPassword(m_settings, "kids2026"));
}

TEST_F(StoredPassword, OlderPlainPasswordWorksUntilTheNextWriteReplacesIt)
{
    Load("Setup\tMagic\tOldPass\r\n");
    EXPECT_TRUE(IsAdminPassword(m_settings, "OldPass"));

    ASSERT_EQ(StoreAdminPassword(m_settings, m_store, "NewPass"), PasswordWrite::Stored);
    EXPECT_FALSE(IsAdminPassword(m_settings, "OldPass"));
    EXPECT_TRUE(IsAdminPassword(m_settings, "NewPass"));
    const std::string text = FileText();
    EXPECT_EQ(text.find("OldPass"), std::string::npos);
    EXPECT_EQ(text.find("NewPass"), std::string::npos);

    Restart();
    EXPECT_TRUE(IsAdminPassword(m_settings, "NewPass"));
}

// A password that did not reach the settings file is not set in memory either: the next
// toggle would otherwise ask for it, and whoever typed it would become administrator.
TEST_F(StoredPassword, PasswordThatCannotBeWrittenChangesNothing)
{
    struct Case {
        const char* name;
        std::string plain;  // the settings file's text
        bool removeFolder;  // nothing can be written where the folder has gone
        std::string passwordBefore;
    };
    const Case cases[] = {
        {"no password yet, folder gone", "Setup\tName\tKids\r\n", true, ""},
        {"older plain password, folder gone", "Setup\tMagic\tOldPass\r\n", true, "OldPass"},
        {"file without a valid setting", "no tab here\r\n", false, ""},
    };
    for (const Case& c : cases) {
        Load(c.plain);
        if (c.removeFolder)
            std::filesystem::remove_all(m_dir.Path());
        EXPECT_EQ(StoreAdminPassword(m_settings, m_store, "Intruder1"), PasswordWrite::NotWritten) << c.name;
        EXPECT_EQ(m_settings.adminPassword, c.passwordBefore) << c.name;
        EXPECT_FALSE(IsAdminPassword(m_settings, "Intruder1")) << c.name;
        EXPECT_EQ(m_store.GetString("Setup", "Magic", ""), c.passwordBefore) << c.name;
        std::filesystem::create_directories(m_dir.Path());
    }
}

// The first entry with an older plain password replaces it by its hash; a wrong password, or a
// settings file that cannot be written, leaves it, and the right password still enters.
TEST_F(StoredPassword, FirstEntryReplacesAPlainPasswordByItsHash)
{
    Load("Setup\tMagic\tOldPass\r\nSetup\tName\tKids\r\n");
    EXPECT_FALSE(AdminModeForPassword(Admin(), "oldpass"));
    EXPECT_EQ(m_settings.adminPassword, "OldPass");
    EXPECT_NE(FileText().find("OldPass"), std::string::npos);

    EXPECT_TRUE(AdminModeForPassword(Admin(), "OldPass"));
    EXPECT_TRUE(IsPasswordHash(m_settings.adminPassword));
    EXPECT_EQ(FileText().find("OldPass"), std::string::npos);
    Restart();
    EXPECT_TRUE(IsPasswordHash(m_settings.adminPassword));
    EXPECT_TRUE(AdminModeForPassword(Admin(), "OldPass"));

    // A hash stays as it is: entering again writes nothing.
    const std::string hash = m_settings.adminPassword;
    EXPECT_TRUE(AdminModeForPassword(Admin(), "OldPass"));
    EXPECT_EQ(m_store.GetString("Setup", "Magic"), hash);

    Load("Setup\tMagic\tOldPass\r\n");
    std::filesystem::remove_all(m_dir.Path());
    EXPECT_TRUE(AdminModeForPassword(Admin(), "OldPass"));
    EXPECT_EQ(m_settings.adminPassword, "OldPass");
}

}  // namespace
}  // namespace wayfend
