// The administrator's edits of the sites list: each one saves the whole list with reload and
// rebuilds the tree; questions decide group deletes and merges; a failed save shows the
// permission message, leaves the file as it was and the tree unbuilt; nothing happens
// outside administrator mode.
#include "tests/core/support/TempDir.h"
#include "core/admin/SitesEditor.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Scrambler.h"
#include "core/sites/SitesList.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace wayfend {
namespace {

using test::ReadBytes;
using test::TempDir;

// Plays the administrator: dialogs and questions answer from a script, and everything the
// editor shows or asks is recorded.
class FakeEditHost : public ISitesEditHost {
public:
    DialogEnd RunWebsiteDialog(WebsiteDialogMode mode, WebsiteDialogData& data) override
    {
        websiteDialogs.push_back(mode);
        shownData = data;
        if (!websiteAnswer)
            return DialogEnd::Cancel;
        return websiteAnswer(data);
    }
    DialogEnd RunRenameGroupDialog(const std::string& oldName, const RenameOk& onOk) override
    {
        renameDialogs.push_back(oldName);
        // Each typed name is an OK press; the dialog is cancelled when none closes it.
        for (const std::string& typed : typedNames) {
            const DialogEnd end = onOk(typed);
            if (end != DialogEnd::StayOpen)
                return end;
        }
        return DialogEnd::Cancel;
    }
    Reply AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        const Reply reply = replies.empty() ? Reply::No : replies.front();
        if (!replies.empty())
            replies.pop_front();
        return reply;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void WaitCursor(WaitCursorStep step) override
    {
        waits += static_cast<int>(step);
        // The save comes next: another program's edit made now falls between load and save.
        if (step == WaitCursorStep::Begin && beforeSave)
            beforeSave();
    }
    void RebuildTree(const std::string& selectName) override { rebuilt.push_back(selectName); }

    std::function<DialogEnd(WebsiteDialogData&)> websiteAnswer;
    std::vector<std::string> typedNames;
    std::deque<Reply> replies;
    std::function<void()> beforeSave;

    std::vector<WebsiteDialogMode> websiteDialogs;
    WebsiteDialogData shownData;
    std::vector<std::string> renameDialogs;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<std::string> rebuilt;
    int waits = 0;
};

// Answers the website dialog with OK and these values.
std::function<DialogEnd(WebsiteDialogData&)> AnswerOk(WebsiteDialogData values)
{
    return [values](WebsiteDialogData& data) {
        data = values;
        return DialogEnd::Ok;
    };
}

class SitesEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.sitesFilePath = m_dir.File("wayfend.wfd");
        Start("Kids\tZoo\thttp://zoo.example/\r\n"
              "News\tDaily\thttp://daily.example/\r\n"
              "Kids\tGames\thttp://games.example/\r\n"
              "news\tWeekly\thttp://weekly.example/\r\n");
    }
    // The sites list file with these lines, loaded.
    void Start(std::string lines)
    {
        ScrambleText(lines);
        m_dir.Write("wayfend.wfd", lines);
        m_list.Load(m_settings.sitesFilePath);
    }
    // The file's lines as text.
    std::string FileText() const
    {
        std::string text = ReadBytes(m_settings.sitesFilePath);
        UnscrambleText(text);
        return text;
    }

    TempDir m_dir;
    CAppSettings m_settings;
    bool m_adminMode = true;
    CSitesList m_list;
    FakeEditHost m_host;
    CSitesEditor m_editor{m_list, m_settings, m_adminMode, m_host};
};

// Every edit that is confirmed saves the list, reads it back and selects the edited item.
TEST_F(SitesEditorTest, ConfirmedEditsSaveAndRebuild)
{
    struct Case {
        const char* name;
        std::function<int(CSitesEditor&, FakeEditHost&)> edit;
        std::string file;
        std::string selected;
        std::vector<std::string> questions = {};
    };
    const Case cases[] = {
        {"capture adds a website",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = AnswerOk({"Art", "Museum", "http://museum.example/"});
                return editor.AddWebsite("Museum", "http://museum.example/");
            },
            "Kids\tZoo\thttp://zoo.example/\r\nNews\tDaily\thttp://daily.example/\r\n"
            "Kids\tGames\thttp://games.example/\r\nnews\tWeekly\thttp://weekly.example/\r\n"
            "Art\tMuseum\thttp://museum.example/\r\n",
            "Museum"},
        {"change a website",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = AnswerOk({"News", "Zoo Today", "http://zoo.example/today"});
                return editor.ChangeWebsite(1);
            },
            "News\tZoo Today\thttp://zoo.example/today\r\nNews\tDaily\thttp://daily.example/\r\n"
            "Kids\tGames\thttp://games.example/\r\nnews\tWeekly\thttp://weekly.example/\r\n",
            "Zoo Today"},
        {"delete a website",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = [](WebsiteDialogData&) { return DialogEnd::Ok; };
                return editor.DeleteWebsite(2);
            },
            "Kids\tZoo\thttp://zoo.example/\r\nKids\tGames\thttp://games.example/\r\n"
            "news\tWeekly\thttp://weekly.example/\r\n",
            ""},
        {"delete a group on Yes, letter case ignored",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.replies = {Reply::Yes};
                return editor.DeleteGroupCommand("NEWS");
            },
            "Kids\tZoo\thttp://zoo.example/\r\nKids\tGames\thttp://games.example/\r\n", "",
            {DeleteGroupQuestion("NEWS", 2)}},
        {"rename onto an existing group merges on Yes",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.typedNames = {"News"};
                host.replies = {Reply::Yes};
                return editor.RenameGroupCommand("Kids");
            },
            "News\tZoo\thttp://zoo.example/\r\nNews\tDaily\thttp://daily.example/\r\n"
            "News\tGames\thttp://games.example/\r\nnews\tWeekly\thttp://weekly.example/\r\n",
            "News", {MergeGroupsQuestion("News", "Kids")}},
        {"rename trims the new name",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.typedNames = {"  Children "};
                return editor.RenameGroupCommand("Kids");
            },
            "Children\tZoo\thttp://zoo.example/\r\nNews\tDaily\thttp://daily.example/\r\n"
            "Children\tGames\thttp://games.example/\r\nnews\tWeekly\thttp://weekly.example/\r\n",
            "Children"},
        {"a change of letter case only asks nothing and renames each website once",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.typedNames = {"NEWS"};
                return editor.RenameGroupCommand("News");
            },
            "Kids\tZoo\thttp://zoo.example/\r\nNEWS\tDaily\thttp://daily.example/\r\n"
            "Kids\tGames\thttp://games.example/\r\nNEWS\tWeekly\thttp://weekly.example/\r\n",
            "NEWS"},
    };
    for (const Case& c : cases) {
        SetUp();
        FakeEditHost host;
        CSitesEditor editor(m_list, m_settings, m_adminMode, host);
        EXPECT_EQ(c.edit(editor, host), 1) << c.name;
        EXPECT_EQ(FileText(), c.file) << c.name;
        EXPECT_EQ(host.rebuilt, std::vector<std::string>{c.selected}) << c.name;
        EXPECT_TRUE(host.messages.empty()) << c.name;
        EXPECT_EQ(host.waits, 0) << c.name;
        // The list was read back: ids 1 .. n again.
        EXPECT_EQ(m_list.LastLoadedId(), static_cast<int>(m_list.Sites().size())) << c.name;
        EXPECT_EQ(host.questions, c.questions) << c.name;
    }
}

// Cancelled dialogs and No answers change nothing and save nothing.
TEST_F(SitesEditorTest, DeclinedEditsChangeNothing)
{
    const std::string before = FileText();
    struct Case {
        const char* name;
        std::function<int(CSitesEditor&, FakeEditHost&)> edit;
    };
    const Case cases[] = {
        {"capture cancelled", [](CSitesEditor& e, FakeEditHost&) { return e.AddWebsite("T", "http://t.example/"); }},
        {"change cancelled", [](CSitesEditor& e, FakeEditHost&) { return e.ChangeWebsite(1); }},
        {"delete cancelled", [](CSitesEditor& e, FakeEditHost&) { return e.DeleteWebsite(1); }},
        {"delete group No", [](CSitesEditor& e, FakeEditHost&) { return e.DeleteGroupCommand("Kids"); }},
        {"merge No keeps the dialog open, then cancel",
            [](CSitesEditor& e, FakeEditHost& host) {
                host.typedNames = {"news"};
                return e.RenameGroupCommand("Kids");
            }},
        {"same name after trimming",
            [](CSitesEditor& e, FakeEditHost& host) {
                host.typedNames = {"Kids "};
                return e.RenameGroupCommand("Kids");
            }},
    };
    for (const Case& c : cases) {
        SetUp();
        FakeEditHost host;
        CSitesEditor editor(m_list, m_settings, m_adminMode, host);
        EXPECT_EQ(c.edit(editor, host), 1) << c.name;
        EXPECT_EQ(FileText(), before) << c.name;
        EXPECT_EQ(m_list.Sites().size(), 4u) << c.name;
        EXPECT_TRUE(host.rebuilt.empty()) << c.name;
    }
}

// The dialogs show the website's own values; the delete question counts the group's websites.
TEST_F(SitesEditorTest, DialogsShowTheTarget)
{
    m_editor.DeleteWebsite(3);
    EXPECT_EQ(m_host.websiteDialogs, std::vector<WebsiteDialogMode>{WebsiteDialogMode::Delete});
    EXPECT_EQ(m_host.shownData.group, "Kids");
    EXPECT_EQ(m_host.shownData.title, "Games");
    EXPECT_EQ(m_host.shownData.url, "http://games.example/");

    m_editor.AddWebsite("Captured", "http://captured.example/");
    EXPECT_EQ(m_host.shownData.group, "");
    EXPECT_EQ(m_host.shownData.title, "Captured");

    m_editor.DeleteGroupCommand("news");
    EXPECT_EQ(m_host.questions.back(), "The group 'news' contains 2 websites.\r\n\r\nAre you sure you want to delete it?");
}

// Deleting the last website saves an empty file; the tree then holds nothing.
TEST_F(SitesEditorTest, DeletingTheLastWebsiteSavesAnEmptyFile)
{
    Start("Kids\tZoo\thttp://zoo.example/\r\n");
    m_host.websiteAnswer = [](WebsiteDialogData&) { return DialogEnd::Ok; };
    m_editor.DeleteWebsite(1);
    EXPECT_EQ(ReadBytes(m_settings.sitesFilePath), "");
    EXPECT_TRUE(m_list.Sites().empty());
    EXPECT_EQ(m_host.rebuilt, std::vector<std::string>{""});
}

// The websites of the list as (id, group, title, url) lines, for comparing whole lists.
std::vector<std::string> SiteLines(const CSitesList& list)
{
    std::vector<std::string> lines;
    for (const auto& [id, site] : list.Sites())
        lines.push_back(std::to_string(id) + "\t" + site.group + "\t" + site.title + "\t" + site.url);
    return lines;
}

// A save that cannot be made shows the permission message and keeps the file and the tree; the
// edit is undone in memory as well, so the next save that succeeds writes only its own edit.
// The file is read-only, and root gives up its rights in a child that makes the edits.
TEST_F(SitesEditorTest, FailedSaveShowsThePermissionMessageAndLosesNothing)
{
    const std::string before = FileText();
    const std::vector<std::string> sitesBefore = SiteLines(m_list);
    const std::string readable = m_settings.sitesFilePath;
    ASSERT_EQ(::chmod(readable.c_str(), 0444), 0);
    struct Case {
        const char* name;
        std::function<void(CSitesEditor&, FakeEditHost&)> edit;
    };
    const Case cases[] = {
        {"capture",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = AnswerOk({"Art", "Museum", "http://museum.example/"});
                editor.AddWebsite("Museum", "http://museum.example/");
            }},
        {"change a website",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = AnswerOk({"News", "Zoo Today", "http://zoo.example/today"});
                editor.ChangeWebsite(1);
            }},
        {"delete a website",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = [](WebsiteDialogData&) { return DialogEnd::Ok; };
                editor.DeleteWebsite(2);
            }},
        {"rename a group",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.typedNames = {"Pupils"};
                editor.RenameGroupCommand("Kids");
            }},
        {"delete a group",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.replies = {Reply::Yes};
                editor.DeleteGroupCommand("News");
            }},
    };
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                FakeEditHost host;
                CSitesEditor editor(m_list, m_settings, m_adminMode, host);
                c.edit(editor, host);
                EXPECT_EQ(host.messages, std::vector<std::string>{kNoPermissionToSave});
                EXPECT_TRUE(host.rebuilt.empty());
                EXPECT_EQ(host.waits, 0);
                EXPECT_EQ(SiteLines(m_list), sitesBefore);
                // The host index is the list's again: nothing admitted that the file does not hold.
                EXPECT_TRUE(m_list.HasHostKey("daily.example"));
                EXPECT_FALSE(m_list.HasHostKey("museum.example"));
            }
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(::chmod(readable.c_str(), 0644), 0);
    EXPECT_EQ(FileText(), before);

    m_host.websiteAnswer = [](WebsiteDialogData&) { return DialogEnd::Ok; };
    m_editor.DeleteWebsite(4);
    EXPECT_EQ(FileText(),
        "Kids\tZoo\thttp://zoo.example/\r\nNews\tDaily\thttp://daily.example/\r\n"
        "Kids\tGames\thttp://games.example/\r\n");
}

// The websites of a file in numbered lines.
std::string NumberedSites(int count)
{
    std::string lines;
    for (int n = 1; n <= count; ++n)
        lines += "G" + std::to_string(n % 7) + "\tSite " + std::to_string(n) + "\thttp://s" + std::to_string(n)
            + ".example/\r\n";
    return lines;
}

// Another program (wayfendctl, or Wayfend on another computer) saves the file between the
// program's load and its save. The administrator's edit is made on the file as it is then, so
// the other program's change stays; an edit whose website or group the other program changed
// saves nothing, says why, and the tree shows the file as it is.
TEST_F(SitesEditorTest, EditAfterAnotherProgramsSaveKeepsThatSave)
{
    const std::string start = "Kids\tZoo\thttp://zoo.example/\r\nNews\tDaily\thttp://daily.example/\r\n"
                              "Kids\tGames\thttp://games.example/\r\nnews\tWeekly\thttp://weekly.example/\r\n";
    struct Case {
        const char* name;
        std::function<void(CSitesEditor&, FakeEditHost&)> edit;
        std::string other;     // the file the other program leaves
        std::string expected;  // the file afterwards
        std::string notApplied;  // why the edit no longer fits, or empty
    };
    const Case cases[] = {
        {"capture after a website was added",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = AnswerOk({"Art", "Museum", "http://museum.example/"});
                editor.AddWebsite("Museum", "http://museum.example/");
            },
            "Other\tNew\thttp://new.example/\r\n" + start,
            "Other\tNew\thttp://new.example/\r\n" + start + "Art\tMuseum\thttp://museum.example/\r\n", ""},
        {"change after another website was deleted",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = AnswerOk({"Kids", "Zoo Today", "http://zoo.example/today"});
                editor.ChangeWebsite(3);
            },
            "Kids\tZoo\thttp://zoo.example/\r\nKids\tGames\thttp://games.example/\r\n",
            "Kids\tZoo\thttp://zoo.example/\r\nKids\tZoo Today\thttp://zoo.example/today\r\n", ""},
        {"change of a website the other program deleted",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = AnswerOk({"Kids", "Zoo Today", "http://zoo.example/today"});
                editor.ChangeWebsite(1);
            },
            "News\tDaily\thttp://daily.example/\r\n", "News\tDaily\thttp://daily.example/\r\n",
            "the website 'Zoo' of the group 'Kids' is no longer in it"},
        {"delete after the ids moved",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.websiteAnswer = [](WebsiteDialogData&) { return DialogEnd::Ok; };
                editor.DeleteWebsite(2);
            },
            "Other\tNew\thttp://new.example/\r\n" + start,
            "Other\tNew\thttp://new.example/\r\nKids\tZoo\thttp://zoo.example/\r\n"
            "Kids\tGames\thttp://games.example/\r\nnews\tWeekly\thttp://weekly.example/\r\n",
            ""},
        {"rename takes the group's new website along",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.typedNames = {"Pupils"};
                editor.RenameGroupCommand("Kids");
            },
            start + "Kids\tMaths\thttp://maths.example/\r\n",
            "Pupils\tZoo\thttp://zoo.example/\r\nNews\tDaily\thttp://daily.example/\r\n"
            "Pupils\tGames\thttp://games.example/\r\nnews\tWeekly\thttp://weekly.example/\r\n"
            "Pupils\tMaths\thttp://maths.example/\r\n",
            ""},
        {"delete of a group that grew",
            [](CSitesEditor& editor, FakeEditHost& host) {
                host.replies = {Reply::Yes};
                editor.DeleteGroupCommand("News");
            },
            start + "News\tRadio\thttp://radio.example/\r\n", start + "News\tRadio\thttp://radio.example/\r\n",
            "the group 'News' now holds 3 websites, not the 2 you agreed to delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(start);
        FakeEditHost host;
        host.beforeSave = [&c, this] {
            std::string other = c.other;
            ScrambleText(other);
            ASSERT_TRUE(ReplaceFileContents(m_settings.sitesFilePath, other));
        };
        CSitesEditor editor(m_list, m_settings, m_adminMode, host);
        c.edit(editor, host);
        EXPECT_EQ(FileText(), c.expected);
        std::vector<std::string> lines;
        CSitesList file;
        file.Load(m_settings.sitesFilePath);
        EXPECT_EQ(SiteLines(m_list), SiteLines(file)) << "the list in memory is the file's";
        if (c.notApplied.empty()) {
            EXPECT_TRUE(host.messages.empty());
        } else {
            EXPECT_EQ(host.messages,
                std::vector<std::string>{SaveFailedMessage({SaveFailure::FileChanged, c.notApplied}, true)});
            EXPECT_EQ(host.rebuilt, std::vector<std::string>{""});
        }
    }
}

// A list whose file could not be read is no empty list: no edit is made of it, so no save
// replaces the websites the file holds.
TEST_F(SitesEditorTest, ListWhoseFileWasCutIsNotEdited)
{
    Start("Kids\tZoo\thttp://zoo.example/\r\nNews\tDai");
    const std::string before = ReadBytes(m_settings.sitesFilePath);
    m_host.websiteAnswer = AnswerOk({"Art", "Museum", "http://museum.example/"});
    m_editor.AddWebsite("Museum", "http://museum.example/");
    EXPECT_TRUE(m_host.websiteDialogs.empty());
    EXPECT_EQ(m_host.messages,
        std::vector<std::string>{ListUnreadableMessage(m_settings.sitesFilePath, kFileEndsInsideALine)});
    EXPECT_EQ(ReadBytes(m_settings.sitesFilePath), before);
}

// A save on a full disk and on a read-only file system names its cause. A small file system of
// its own is mounted for it, which needs root.
TEST_F(SitesEditorTest, FullDiskAndReadOnlyFileSystemAreNamed)
{
    const std::string disk = m_dir.File("disk");
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs (needs root): " << std::strerror(errno);
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    m_settings.sitesFilePath = disk + "/wayfend.wfd";
    {
        std::string lines = NumberedSites(100);
        ScrambleText(lines);
        std::ofstream(m_settings.sitesFilePath, std::ios::binary) << lines;
    }
    ASSERT_EQ(m_list.Load(m_settings.sitesFilePath), 1);
    const std::string before = ReadBytes(m_settings.sitesFilePath);
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    struct Case {
        const char* name;
        std::function<void()> prepare;
        SaveProblem problem;
    };
    const Case cases[] = {
        {"full disk", [] {}, SaveProblemOf(ENOSPC)},
        {"read-only file system",
            [&disk] {
                std::filesystem::remove(disk + "/filler");
                ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k"), 0);
            },
            SaveProblemOf(EROFS)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        FakeEditHost host;
        CSitesEditor editor(m_list, m_settings, m_adminMode, host);
        host.websiteAnswer = AnswerOk({"Art", "Museum", "http://museum.example/"});
        editor.AddWebsite("Museum", "http://museum.example/");
        EXPECT_EQ(host.messages, std::vector<std::string>{SaveFailedMessage(c.problem, false)});
        EXPECT_EQ(ReadBytes(m_settings.sitesFilePath), before);
        EXPECT_EQ(m_list.Sites().size(), 100u);
    }
    EXPECT_NE(SaveFailedMessage(SaveProblemOf(ENOSPC), false).find("no space left"), std::string::npos);
    EXPECT_NE(SaveFailedMessage(SaveProblemOf(EROFS), false).find("read-only file system"), std::string::npos);
}

// A file with more websites than the list keeps: every edit says so before any dialog, and the
// file keeps every website.
TEST_F(SitesEditorTest, ListCutAtLoadRefusesEveryEditAndKeepsTheFile)
{
    Start(NumberedSites(kMaxSiteId + 3));
    ASSERT_EQ(m_list.LeftOutAtLoad(), 3);
    const std::string before = FileText();
    m_host.websiteAnswer = AnswerOk({.group = "G1", .title = "New", .url = "http://new.example/"});
    m_host.typedNames = {"Renamed"};
    m_host.replies = {Reply::Yes, Reply::Yes};
    const std::pair<const char*, std::function<int()>> edits[] = {
        {"add", [&] { return m_editor.AddWebsite("New", "http://new.example/"); }},
        {"change", [&] { return m_editor.ChangeWebsite(1); }},
        {"delete", [&] { return m_editor.DeleteWebsite(1); }},
        {"rename group", [&] { return m_editor.RenameGroupCommand("G1"); }},
        {"delete group", [&] { return m_editor.DeleteGroupCommand("G1"); }},
        {"save", [&] { return m_editor.SaveAndRebuild("") == 0 ? 1 : 0; }},
    };
    const std::string refusal = ListTooLongToEditMessage(kMaxSiteId + 3);
    for (const auto& [name, edit] : edits) {
        m_host.messages.clear();
        EXPECT_EQ(edit(), 1) << name;
        EXPECT_EQ(m_host.messages, std::vector<std::string>{refusal}) << name;
    }
    EXPECT_NE(refusal.find("32770 websites"), std::string::npos);
    EXPECT_NE(refusal.find("wayfendctl"), std::string::npos);
    EXPECT_TRUE(m_host.websiteDialogs.empty());
    EXPECT_TRUE(m_host.renameDialogs.empty());
    EXPECT_TRUE(m_host.questions.empty());
    EXPECT_TRUE(m_host.rebuilt.empty());
    EXPECT_EQ(FileText(), before);
}

// A full list is said to be full before the administrator fills in the website dialog; the
// other edits go on as usual.
TEST_F(SitesEditorTest, FullListReportsTheWebsiteItCannotAdd)
{
    Start(NumberedSites(kMaxSiteId));
    ASSERT_TRUE(m_list.IsFull());
    m_host.websiteAnswer = AnswerOk({.group = "G1", .title = "New", .url = "http://new.example/"});
    EXPECT_EQ(m_editor.AddWebsite("New", "http://new.example/"), 1);
    EXPECT_EQ(m_host.messages, std::vector<std::string>{kSitesListFull});
    EXPECT_TRUE(m_host.websiteDialogs.empty());

    m_host.messages.clear();
    EXPECT_EQ(m_editor.DeleteWebsite(5), 1);
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(m_list.Sites().size(), static_cast<std::size_t>(kMaxSiteId) - 1);
    EXPECT_EQ(m_host.rebuilt.size(), 1u);
}

// Outside administrator mode, and for a website that is gone, commands stop before any dialog.
TEST_F(SitesEditorTest, CommandsThatStopEarly)
{
    EXPECT_EQ(m_editor.ChangeWebsite(99), 0);
    EXPECT_EQ(m_editor.DeleteWebsite(99), 0);
    m_adminMode = false;
    EXPECT_EQ(m_editor.AddWebsite("T", "http://t.example/"), 0);
    EXPECT_EQ(m_editor.ChangeWebsite(1), 0);
    EXPECT_EQ(m_editor.DeleteWebsite(1), 0);
    EXPECT_EQ(m_editor.RenameGroupCommand("Kids"), 0);
    EXPECT_EQ(m_editor.DeleteGroupCommand("Kids"), 0);
    EXPECT_TRUE(m_host.websiteDialogs.empty());
    EXPECT_TRUE(m_host.renameDialogs.empty());
    EXPECT_TRUE(m_host.questions.empty());
}

// The rename dialog's OK on its own: what it returns for each new name.
TEST_F(SitesEditorTest, RenameGroupOutcome)
{
    struct Case {
        const char* name;
        std::string oldName, newName;
        std::deque<Reply> replies;
        DialogEnd end;
        std::size_t questions;
        const char* message = nullptr;
    };
    const Case cases[] = {
        {"same name", "Kids", "Kids", {}, DialogEnd::Cancel, 0},
        {"same name with blanks", "Kids", " Kids ", {}, DialogEnd::Cancel, 0},
        {"blanks only", "Kids", "   ", {}, DialogEnd::StayOpen, 0},
        {"new name", "Kids", "Children", {}, DialogEnd::Ok, 0},
        {"letter case only", "Kids", "KIDS", {}, DialogEnd::Ok, 0},
        {"existing group, No", "Kids", "NEWS", {Reply::No}, DialogEnd::StayOpen, 1},
        {"existing group, Yes", "Kids", "NEWS", {Reply::Yes}, DialogEnd::Ok, 1},
        // A tab or a line end anywhere, at the end too, where trimming would hide it.
        {"tab inside", "Kids", "Kids\tNews\thttp://127.0.0.2/", {}, DialogEnd::StayOpen, 0, kRenamedGroupHoldsLineBreak},
        {"line end inside", "Kids", "Kids\r\nNews", {}, DialogEnd::StayOpen, 0, kRenamedGroupHoldsLineBreak},
        {"trailing tab", "Kids", " Kids\t", {}, DialogEnd::StayOpen, 0, kRenamedGroupHoldsLineBreak},
        {"trailing line feed", "Kids", "Children\n", {}, DialogEnd::StayOpen, 0, kRenamedGroupHoldsLineBreak},
    };
    for (const Case& c : cases) {
        SetUp();
        FakeEditHost host;
        host.replies = c.replies;
        CSitesEditor editor(m_list, m_settings, m_adminMode, host);
        EXPECT_EQ(editor.RenameGroup(c.oldName, c.newName), c.end) << c.name;
        EXPECT_EQ(host.questions.size(), c.questions) << c.name;
        EXPECT_EQ(host.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.name;
    }
}

}  // namespace
}  // namespace wayfend
