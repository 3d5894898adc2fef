// Administrator mode: the toggle and what follows every change of mode, and the rules of the
// password dialogs (enable rules, the Change Password button's steps and failure count, the
// Create Password button).
#include "tests/core/support/TempDir.h"
#include "core/admin/AdminMode.h"
#include "core/settings/AppSettings.h"
#include "core/support/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace wayfend {
namespace {

// Records what the toggle asks of the windows; the password dialog sets the mode it is told.
class FakeAdminHost : public IAdminModeHost {
public:
    FakeAdminHost(bool modeAfterPasswordDialog, bool& adminMode)
        : m_modeAfterPasswordDialog(modeAfterPasswordDialog)
        , m_adminMode(adminMode)
    {
    }
    void RunCreatePasswordDialog() override { calls.push_back("create"); }
    void RunPasswordDialog() override
    {
        calls.push_back("password");
        m_adminMode = m_modeAfterPasswordDialog;
    }
    void RefreshModeIndicator() override { calls.push_back("indicator"); }
    void MarkBrowserViewForRecreation() override { calls.push_back("recreate"); }
    void ReloadSitesList() override { calls.push_back("reload"); }
    void ShowMessage(const std::string& text) override
    {
        calls.push_back("message");
        messages.push_back(text);
    }

    std::vector<std::string> calls;
    std::vector<std::string> messages;

private:
    bool m_modeAfterPasswordDialog;
    bool& m_adminMode;
};

// The settings file lies in a fresh folder of the test's own, and is not there at first; the
// program folder is "/opt/wayfend/".
class AdminModeTest : public ::testing::Test {
protected:
    void SetUp() override { m_store.Load(m_resources.File(kSettingsFileName)); }
    AdminContext Admin() { return AdminContext{m_settings, m_store, m_adminMode, m_guesses, nullptr, kProgramFolder}; }

    static constexpr const char* kProgramFolder = "/opt/wayfend/";
    test::TempDir m_resources;
    CAppSettings m_settings;
    CSettingsStore m_store;
    bool m_adminMode = false;
    CPasswordGuesses m_guesses;
};

using Calls = std::vector<std::string>;
const Calls kAfterChange = {"indicator", "recreate", "reload"};

Calls Then(Calls first, const Calls& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Leaving needs no password; entering asks for it, or for a first one; every change of mode
// refreshes the indicator, marks the browser view and reloads the list, and nothing else does.
TEST_F(AdminModeTest, Toggle)
{
    struct Case {
        const char* name;
        bool modeBefore;
        std::string password;
        bool modeFromDialog;
        bool modeAfter;
        Calls calls;
    };
    const Case cases[] = {
        {"on goes off at once", true, "Secret", true, false, kAfterChange},
        {"no password: create one, stay off", false, "", true, false, {"create"}},
        {"right password", false, "Secret", true, true, Then({"password"}, kAfterChange)},
        {"wrong or cancelled", false, "Secret", false, false, {"password"}},
    };
    m_resources.Write(kSettingsFileName, "readable");
    for (const Case& c : cases) {
        m_adminMode = c.modeBefore;
        m_settings.adminPassword = c.password;
        FakeAdminHost host(c.modeFromDialog, m_adminMode);
        ToggleAdminMode(Admin(), host);
        EXPECT_EQ(m_adminMode, c.modeAfter) << c.name;
        EXPECT_EQ(host.calls, c.calls) << c.name;
    }
}

// Starting afresh asks no password and shows no dialog; the mode goes off, and the browser view
// and the list are made anew whether it was on or not.
TEST_F(AdminModeTest, StartAfresh)
{
    struct Case {
        bool modeBefore;
        Calls calls;
    };
    const Case cases[] = {
        {true, kAfterChange},
        {false, {"recreate", "reload"}},
    };
    for (const Case& c : cases) {
        m_adminMode = c.modeBefore;
        FakeAdminHost host(true, m_adminMode);
        StartAfresh(Admin(), host);
        EXPECT_FALSE(m_adminMode) << c.modeBefore;
        EXPECT_EQ(host.calls, c.calls) << c.modeBefore;
    }
}

// A settings file that exists but cannot be read hides the password it holds: no dialog is
// offered, neither for the password nor for a new one, and a message says why. Leaving the
// mode still needs nothing. (A folder in the file's place cannot be read even by root.)
TEST_F(AdminModeTest, UnreadableSettingsFileOffersNoDialog)
{
    const std::string settingsFile = m_resources.File(kSettingsFileName);
    std::filesystem::create_directory(settingsFile);
    ASSERT_EQ(Admin().SettingsFile(), settingsFile);
    ASSERT_TRUE(IsUnreadableFile(settingsFile));
    for (const std::string password : {"", "Secret"}) {
        m_settings.adminPassword = password;
        FakeAdminHost host(true, m_adminMode);
        ToggleAdminMode(Admin(), host);
        EXPECT_FALSE(m_adminMode) << password;
        EXPECT_EQ(host.calls, Calls{"message"}) << password;
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(settingsFile), std::string::npos) << host.messages[0];
    }
    m_adminMode = true;
    FakeAdminHost host(true, m_adminMode);
    ToggleAdminMode(Admin(), host);
    EXPECT_FALSE(m_adminMode);
    EXPECT_EQ(host.calls, kAfterChange);

    // A missing file is no reason to refuse: the program then runs on its defaults.
    std::filesystem::remove(settingsFile);
    EXPECT_FALSE(IsUnreadableFile(settingsFile));
}

// While the settings file cannot be written, no dialog that sets a password opens: the message
// says so at once, naming the file, its owner and the full path of wayfendctl. Root writes every
// file, so the toggle runs in a child that becomes nobody first.
TEST_F(AdminModeTest, SettingsFileNotWritableRefusesANewPasswordAtOnce)
{
    const std::string settingsFile = m_resources.Write(kSettingsFileName, "readable");
    ASSERT_EQ(::chmod(settingsFile.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(m_resources.Path().c_str(), 0755), 0);
    const std::string message = PasswordCannotBeStoredMessage(settingsFile, kProgramFolder);
    for (const std::string& part : {settingsFile, std::string("/opt/wayfend/wayfendctl password ") + settingsFile,
             ::geteuid() == 0 ? std::string("as root, who owns the file,") : std::string(", who owns the file, or as root,")})
        EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
    EXPECT_EQ(message.find("Windows"), std::string::npos);

    enum Outcome { kAsExpected = 0, kWrongCalls = 1, kCannotDropRoot = 3 };
    constexpr uid_t kNobody = 65534;
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(kCannotDropRoot);
            FakeAdminHost host(true, m_adminMode);
            ToggleAdminMode(Admin(), host);
            const bool refused = host.calls == Calls{"message"} && host.messages[0] == message
                && PasswordStoreRefusal(Admin()) == message;
            ::_exit(refused && !m_adminMode ? kAsExpected : kWrongCalls);
        },
        ::testing::ExitedWithCode(kAsExpected), "");
    // Writable again, the dialog opens.
    ASSERT_EQ(::chmod(settingsFile.c_str(), 0644), 0);
    EXPECT_EQ(PasswordStoreRefusal(Admin()), std::nullopt);
}

// After a password button's store: OK once stored; without a hash the dialog stays open; a
// settings file that was not written ends the dialog with cancel and a message naming it.
TEST_F(AdminModeTest, AfterPasswordWrite)
{
    EXPECT_EQ(AfterPasswordWrite(Admin(), PasswordWrite::Stored).end, DialogEnd::Ok);
    EXPECT_EQ(AfterPasswordWrite(Admin(), PasswordWrite::Stored).message, "");
    EXPECT_EQ(AfterPasswordWrite(Admin(), PasswordWrite::NoHash).end, DialogEnd::StayOpen);
    EXPECT_EQ(AfterPasswordWrite(Admin(), PasswordWrite::NoHash).message, kPasswordNotStored);
    const PasswordWriteStep notWritten = AfterPasswordWrite(Admin(), PasswordWrite::NotWritten);
    EXPECT_EQ(notWritten.end, DialogEnd::Cancel);
    EXPECT_NE(notWritten.message.find(m_resources.File(kSettingsFileName)), std::string::npos) << notWritten.message;
    // The command to run instead is named by its full path: the program folder is on no PATH.
    EXPECT_NE(notWritten.message.find(std::string(kProgramFolder) + "wayfendctl password " + m_resources.File(kSettingsFileName)),
        std::string::npos)
        << notWritten.message;
    EXPECT_EQ(notWritten.message.find("Administrator (or similar)"), std::string::npos) << notWritten.message;
}

// The message of a password that was not stored names what stopped the write; a refused
// permission keeps the advice to sign on as the file's owner.
TEST_F(AdminModeTest, PasswordNotWrittenNamesTheCause)
{
    const std::string file = m_resources.File(kSettingsFileName);
    struct Case {
        SaveProblem cause;
        std::string names;
    };
    const Case cases[] = {
        {SaveProblemOf(EACCES), "who owns the file"},
        {SaveProblemOf(ENOSPC), ": there is no space left on the disk that holds it."},
        {SaveProblemOf(EROFS), ": it lies on a read-only file system."},
        {SaveProblemOf(EWOULDBLOCK), ": another program kept it locked."},
        {{SaveFailure::FileChanged, "the file is gone"}, ": another program changed it (the file is gone)."},
        {SaveProblemOf(EIO), ": (Input/output error)."},
    };
    for (const Case& c : cases) {
        const std::string message = PasswordNotWrittenMessage(file, kProgramFolder, c.cause);
        EXPECT_NE(message.find("could not be stored in the Wayfend settings file " + file), std::string::npos);
        EXPECT_NE(message.find(c.names), std::string::npos) << message;
    }
}

// A password given to wayfendctl must be one the password dialog can take.
TEST_F(AdminModeTest, NewPasswordProblem)
{
    struct Case {
        std::string password;
        bool acceptable;
    };
    const Case cases[] = {
        {"ab", true},
        {"a", false},
        {"", false},
        {"123456789012", true},
        {"1234567890123", false},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", true},  // 12 characters, 24 bytes
        {"caf\xe9", false},  // not UTF-8
        {"tab\there", false},
        {"end\r", false},
        {std::string("nul\0x", 5), false},
        {"with space", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!NewPasswordProblem(c.password).has_value(), c.acceptable) << c.password;
}

// The password dialog's OK compares exactly, letter case counting, and shows nothing.
TEST_F(AdminModeTest, PasswordDialogMode)
{
    m_settings.adminPassword = "MiXeD";
    EXPECT_TRUE(AdminModeForPassword(Admin(), "MiXeD"));
    EXPECT_FALSE(AdminModeForPassword(Admin(), "mixed"));
    EXPECT_FALSE(AdminModeForPassword(Admin(), ""));
}

// Both dialogs that ask for the password count wrong ones in one row, which a right one ends.
TEST_F(AdminModeTest, WrongPasswordsInARow)
{
    m_settings.adminPassword = "Secret";
    CPasswordGuesses& guesses = m_guesses;
    EXPECT_FALSE(AdminModeForPassword(Admin(), "secret"));
    EXPECT_FALSE(CheckAdminPassword(Admin(), "Secre", PasswordAsker::ChangePassword));
    EXPECT_FALSE(AdminModeForPassword(Admin(), ""));
    EXPECT_EQ(guesses.InARow(), 3);
    EXPECT_GT(guesses.WaitLeft(CPasswordGuesses::Clock::now()).count(), 0);
    EXPECT_TRUE(CheckAdminPassword(Admin(), "Secret", PasswordAsker::ChangePassword));
    EXPECT_EQ(guesses.InARow(), 0);
    EXPECT_EQ(guesses.WaitLeft(CPasswordGuesses::Clock::now()).count(), 0);

    EXPECT_EQ(WrongPasswordLogEntry(PasswordAsker::PasswordDialog, 3, std::chrono::milliseconds{2000}),
        "Wrong administrator password in the password dialog (3 in a row); the next try waits 2000 ms");
    EXPECT_EQ(WrongPasswordLogEntry(PasswordAsker::ChangePassword, 1, std::chrono::milliseconds{0}),
        "Wrong current password in the Change Password dialog (1 in a row)");
}

// Each entry needs at least 2 characters; "é" is one character.
TEST_F(AdminModeTest, PasswordButtonsEnableRules)
{
    struct Case {
        std::string current, newPassword, confirmation;
        bool changeEnabled, createEnabled;
    };
    const Case cases[] = {
        {"ab", "cd", "cd", true, true},
        {"a", "cd", "cd", false, true},
        {"ab", "c", "cd", false, false},
        {"ab", "cd", "", false, false},
        {"é", "cd", "cd", false, true},
        {"éé", "éé", "éé", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsChangePasswordEnabled(c.current, c.newPassword, c.confirmation), c.changeEnabled)
            << c.current << "/" << c.newPassword << "/" << c.confirmation;
        EXPECT_EQ(IsCreatePasswordEnabled(c.newPassword, c.confirmation), c.createEnabled)
            << c.newPassword << "/" << c.confirmation;
    }
}

// The Change Password button: a wrong current password counts a failure; a mismatch replaces
// its message and empties the new entries; the third failure ends the dialog with cancel.
TEST_F(AdminModeTest, ChangePasswordStep)
{
    struct Case {
        const char* name;
        bool currentValid;
        std::string newPassword, confirmation;
        int failuresBefore;
        std::string message;
        bool clearCurrent, clearNew;
        PasswordEntry focus;
        DialogEnd end;
        int failuresAfter;
    };
    const Case cases[] = {
        {"all good", true, "newpw", "newpw", 0, "", false, false, PasswordEntry::None, DialogEnd::Ok, 0},
        {"wrong current", false, "newpw", "newpw", 0, kCurrentPasswordIncorrect, true, false, PasswordEntry::Current,
            DialogEnd::StayOpen, 1},
        {"mismatch", true, "newpw", "newpx", 0, kNewPasswordsDiffer, false, true, PasswordEntry::New,
            DialogEnd::StayOpen, 0},
        {"both: one message, all emptied, one failure", false, "newpw", "newpx", 0, kNewPasswordsDiffer, true, true,
            PasswordEntry::New, DialogEnd::StayOpen, 1},
        {"second failure stays open", false, "newpw", "newpw", 1, kCurrentPasswordIncorrect, true, false,
            PasswordEntry::Current, DialogEnd::StayOpen, 2},
        {"third failure ends it", false, "newpw", "newpw", 2, kCurrentPasswordIncorrect, true, false,
            PasswordEntry::Current, DialogEnd::Cancel, 3},
        {"a mismatch after two failures does not end it", true, "newpw", "newpx", 2, kNewPasswordsDiffer, false,
            true, PasswordEntry::New, DialogEnd::StayOpen, 2},
        {"letter case counts in the confirmation", true, "NewPw", "newpw", 0, kNewPasswordsDiffer, false, true,
            PasswordEntry::New, DialogEnd::StayOpen, 0},
    };
    for (const Case& c : cases) {
        int failures = c.failuresBefore;
        const PasswordStep step = ChangePasswordStep(c.currentValid, c.newPassword, c.confirmation, failures);
        EXPECT_EQ(step.message, c.message) << c.name;
        EXPECT_EQ(step.clearCurrent, c.clearCurrent) << c.name;
        EXPECT_EQ(step.clearNewAndConfirmation, c.clearNew) << c.name;
        EXPECT_EQ(step.focus, c.focus) << c.name;
        EXPECT_EQ(step.end, c.end) << c.name;
        EXPECT_EQ(step.store, c.end == DialogEnd::Ok) << c.name;
        EXPECT_EQ(failures, c.failuresAfter) << c.name;
    }
}

// The Create Password button: equal entries store and close; different ones empty both.
TEST_F(AdminModeTest, CreatePasswordStep)
{
    const PasswordStep same = CreatePasswordStep("first1", "first1");
    EXPECT_TRUE(same.store);
    EXPECT_EQ(same.end, DialogEnd::Ok);
    EXPECT_EQ(same.message, "");

    const PasswordStep different = CreatePasswordStep("first1", "First1");
    EXPECT_FALSE(different.store);
    EXPECT_EQ(different.end, DialogEnd::StayOpen);
    EXPECT_EQ(different.message, kNewPasswordEntriesDiffer);
    EXPECT_TRUE(different.clearNewAndConfirmation);
    EXPECT_EQ(different.focus, PasswordEntry::New);
}

}  // namespace
}  // namespace wayfend
