#include "core/admin/SitesEditor.h"

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"

#include <map>

namespace wayfend {

namespace {

constexpr int kAdminModeOn = 1;

bool InAdminMode()
{
    return g_bAdminMode == kAdminModeOn;
}

// Quotes are put together piece by piece: a name with "%" in it is only text.
std::string Quoted(std::string_view name)
{
    return "'" + std::string(name) + "'";
}

// The websites as they were before an edit, put back unless the edit was saved. A save that
// failed must not leave its change in memory: the tree still shows the file, and the next save
// that succeeds would write an edit the administrator was told had failed.
class UnsavedEditUndo {
public:
    explicit UnsavedEditUndo(CSitesList& list)
        : m_list(list)
        , m_before(list.Sites())
    {
    }
    ~UnsavedEditUndo()
    {
        if (!m_saved)
            m_list.RestoreSites(std::move(m_before));
    }
    UnsavedEditUndo(const UnsavedEditUndo&) = delete;
    UnsavedEditUndo& operator=(const UnsavedEditUndo&) = delete;

    void Saved(int saved) { m_saved = saved == 1; }

private:
    CSitesList& m_list;
    std::map<int, SiteRecord> m_before;
    bool m_saved = false;
};

}  // namespace

std::string MergeGroupsQuestion(std::string_view newName, std::string_view oldName)
{
    return "The group name " + Quoted(newName) + " already exists. Do you want to move the websites in "
        + Quoted(oldName) + " to the group " + Quoted(newName) + "?";
}

std::string DeleteGroupQuestion(std::string_view name, int count)
{
    return "The group " + Quoted(name) + " contains " + std::to_string(count)
        + " websites.\r\n\r\nAre you sure you want to delete it?";
}

std::string ListTooLongToEditMessage(int websitesInFile)
{
    return "The sites list file holds " + std::to_string(websitesInFile) + " websites, more than the "
        + std::to_string(kMaxSiteId)
        + " that Wayfend can edit. No change was made, so that no website is lost.\r\n\r\nEdit the list "
          "with wayfendctl: \"wayfendctl sites export\" gives its lines; shorten them to "
        + std::to_string(kMaxSiteId) + " websites or fewer and load them with \"wayfendctl sites import\".";
}

CSitesEditor::CSitesEditor(CSitesList& list, ISitesEditHost& host)
    : m_list(list)
    , m_host(host)
{
}

bool CSitesEditor::MayEdit()
{
    const int leftOut = m_list.LeftOutAtLoad();
    if (leftOut == 0)
        return true;
    m_host.ShowMessage(ListTooLongToEditMessage(m_list.LastLoadedId() + leftOut));
    return false;
}

int CSitesEditor::AddWebsite(const std::string& title, const std::string& url)
{
    if (!InAdminMode())
        return 0;
    if (!MayEdit())
        return 1;
    // A full list takes no more websites: said before the administrator fills in the dialog.
    if (m_list.IsFull()) {
        m_host.ShowMessage(kSitesListFull);
        return 1;
    }
    WebsiteDialogData data{.group = {}, .title = title, .url = url};
    if (m_host.RunWebsiteDialog(WebsiteDialogMode::Add, data) != DialogEnd::Ok)
        return 1;
    SiteRecord site{.id = 0, .group = data.group, .title = data.title, .url = data.url};
    UnsavedEditUndo undo(m_list);
    if (!m_list.InsertSite(site)) {
        m_host.ShowMessage(kSitesListFull);
        return 1;
    }
    undo.Saved(SaveAndRebuild(data.title));
    return 1;
}

int CSitesEditor::ChangeWebsite(int id)
{
    SiteRecord site;
    if (!InAdminMode() || m_list.GetSite(id, site) != id)
        return 0;
    if (!MayEdit())
        return 1;
    WebsiteDialogData data{.group = site.group, .title = site.title, .url = site.url};
    if (m_host.RunWebsiteDialog(WebsiteDialogMode::Change, data) != DialogEnd::Ok)
        return 1;
    site.group = data.group;
    site.title = data.title;
    site.url = data.url;
    UnsavedEditUndo undo(m_list);
    if (m_list.ReplaceSite(id, site) == 1)
        undo.Saved(SaveAndRebuild(data.title));
    return 1;
}

int CSitesEditor::DeleteWebsite(int id)
{
    SiteRecord site;
    if (!InAdminMode() || m_list.GetSite(id, site) != id)
        return 0;
    if (!MayEdit())
        return 1;
    WebsiteDialogData data{.group = site.group, .title = site.title, .url = site.url};
    if (m_host.RunWebsiteDialog(WebsiteDialogMode::Delete, data) != DialogEnd::Ok)
        return 1;
    UnsavedEditUndo undo(m_list);
    if (m_list.RemoveSite(id) == 1)
        undo.Saved(SaveAndRebuild(""));
    return 1;
}

int CSitesEditor::RenameGroupCommand(const std::string& name)
{
    if (!InAdminMode())
        return 0;
    if (!MayEdit())
        return 1;
    std::string renamed;
    UnsavedEditUndo undo(m_list);
    const DialogEnd end = m_host.RunRenameGroupDialog(name, [&](const std::string& typed) {
        renamed = TrimWhiteSpace(typed);
        return RenameGroup(name, typed);
    });
    if (end == DialogEnd::Ok)
        undo.Saved(SaveAndRebuild(renamed));
    return 1;
}

DialogEnd CSitesEditor::RenameGroup(const std::string& oldName, const std::string& newName)
{
    // A tab or a line end would split the group's lines of the sites list file. The name is
    // refused as it was typed, a trailing one included, never trimmed into something else.
    if (HoldsTabOrLineBreak(newName)) {
        m_host.ShowMessage(kRenamedGroupHoldsLineBreak);
        return DialogEnd::StayOpen;
    }
    const std::string name = TrimWhiteSpace(newName);
    // An empty group cannot be stored: the dialog keeps OK disabled for it, and stays open.
    if (name.empty())
        return DialogEnd::StayOpen;
    if (name == oldName)
        return DialogEnd::Cancel;
    if (m_list.GroupExistsElsewhere(name, oldName) == 0
        && m_host.AskYesNo(MergeGroupsQuestion(name, oldName)) == Reply::No)
        return DialogEnd::StayOpen;
    if (m_list.MoveGroup(oldName, name) == 1)
        return DialogEnd::Ok;
    m_host.ShowMessage(kGroupNamesNotChanged);
    return DialogEnd::Cancel;
}

int CSitesEditor::DeleteGroupCommand(const std::string& name)
{
    if (!InAdminMode())
        return 0;
    if (!MayEdit())
        return 1;
    const int count = m_list.CountInGroup(name);
    if (m_host.AskYesNo(DeleteGroupQuestion(name, count)) == Reply::Yes) {
        UnsavedEditUndo undo(m_list);
        m_list.DeleteGroup(name);
        undo.Saved(SaveAndRebuild(""));
    }
    return 1;
}

int CSitesEditor::SaveAndRebuild(const std::string& name)
{
    if (!MayEdit())
        return 0;
    m_host.WaitCursor(WaitCursorStep::Begin);
    const int saved = m_list.Save(AppSettings.sitesFilePath, /*reload=*/true);
    if (saved)
        m_host.RebuildTree(name);
    else
        m_host.ShowMessage(kNoPermissionToSave);
    m_host.WaitCursor(WaitCursorStep::End);
    return saved;
}

}  // namespace wayfend
