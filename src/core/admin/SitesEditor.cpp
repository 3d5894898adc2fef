/*
 * Carries out the administrator's commands on the sites list, each in the same order: check that
 * editing is allowed, ask through the host, change the list in memory, then save and rebuild the
 * tree. A snapshot taken before the change is put back when the command returns, unless the save
 * succeeded or the list took in the file. Each command also hands the save a function that repeats
 * the edit on a file another program has changed; an empty string from it means the edit was made,
 * any other text says why it no longer fits. The message builders at the top turn save problems
 * and counts into the texts shown.
 */
#include "core/admin/SitesEditor.h"

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/sites/SitesList.h"
#include "core/support/Translation.h"

#include <map>

namespace wayfend {

namespace {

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
        // Runs on every way out of the command, early returns included. The flag starts as false,
        // so a path that never calls Saved() restores the list.
        if (!m_saved)
            m_list.RestoreSites(std::move(m_before));
    }
    // A copy would have a destructor of its own and put the old websites back a second time,
    // perhaps over an edit that was saved.
    UnsavedEditUndo(const UnsavedEditUndo&) = delete;
    UnsavedEditUndo& operator=(const UnsavedEditUndo&) = delete;

    // `kept`: the edit was saved, or the list took in the file as another program left it.
    void Saved(bool kept) { m_saved = kept; }

private:
    CSitesList& m_list;
    std::map<int, SiteRecord> m_before;
    bool m_saved = false;
};

// The website of the list that is the one the administrator edited: the same id with the same
// group, title and url, else the first website with them (another program's edit may have moved
// it); 0 when the list holds it no more.
int FindSameWebsite(const CSitesList& list, int id, const SiteRecord& before)
{
    // The id is left out of the comparison, because a website that only moved to another id still
    // counts as the same one.
    auto same = [&before](const SiteRecord& site) {
        return site.group == before.group && site.title == before.title && site.url == before.url;
    };
    SiteRecord site;
    if (list.GetSite(id, site) == id && same(site))
        return id;
    // The map runs in ascending id, so of several identical websites the lowest id wins. If the
    // website edited as 7 now stands under 4, the test of 7 fails and this loop returns 4.
    for (const auto& [otherId, other] : list.Sites()) {
        if (same(other))
            return otherId;
    }
    return 0;
}

// Worded as a fragment in lower case, to follow the colon in the message about a file changed by
// another program.
std::string WebsiteGone(const SiteRecord& before)
{
    return FormatText(_("the website %1 of the group %2 is no longer in it"), {Quoted(before.title), Quoted(before.group)});
}

std::string GroupGone(std::string_view name)
{
    return FormatText(_("the group %1 is no longer in it"), {Quoted(name)});
}

// N_ only marks the text for the translators; the translation is looked up with _() where the text
// is used.
constexpr const char* kListFullAgain = N_("the sites list is full");

}  // namespace

std::string SaveFailedMessage(const SaveProblem& problem, bool takenIn)
{
    switch (problem.failure) {
    case SaveFailure::Permission:
        return _(kNoPermissionToSave);
    case SaveFailure::NoSpace:
        return _("Unfortunately, the Wayfend websites file could not be saved: there is no space left on the disk "
                 "that holds it. Your change was not saved.\r\n\r\nMake room on that disk, or ask the computer's "
                 "administrator to, and then make the change again.");
    case SaveFailure::ReadOnly:
        return _("Unfortunately, the Wayfend websites file could not be saved: it lies on a read-only file system. "
                 "Your change was not saved.\r\n\r\nTo change the file, the computer's administrator will need to "
                 "make that file system writable.");
    case SaveFailure::Locked:
        return _("Unfortunately, the Wayfend websites file could not be saved: another program kept it locked. Your "
                 "change was not saved.\r\n\r\nWhen the other program (wayfendctl, or Wayfend on another computer) "
                 "has finished, make the change again.");
    case SaveFailure::FileChanged:
        // Both variants are whole texts, so a translator never has to join halves. Only the first
        // promises that the tree shows the file, which holds only when the list took it in.
        return FormatText(takenIn
                ? _("The Wayfend websites file was changed by another program since Wayfend read it, and your change "
                    "no longer fits it: %1. Your change was not saved.\r\n\r\nThe sites tree now shows the file as "
                    "it is; make the change again there if it is still needed.")
                : _("The Wayfend websites file was changed by another program since Wayfend read it, and your change "
                    "no longer fits it: %1. Your change was not saved."),
            {problem.detail});
    case SaveFailure::None:
    case SaveFailure::Other:
        break;
    }
    return FormatText(_("Unfortunately, the Wayfend websites file could not be saved (%1). Your change was not saved."),
        {problem.detail});
}

std::string ListUnreadableMessage(const std::string& path, const std::string& reason)
{
    return FormatText(_("The sites list file %1 could not be read (%2), so no change was made: saving would replace "
                        "the websites it holds.\r\n\r\nOnce the file can be read again, load the sites list again "
                        "and make the change."),
        {path, reason});
}

std::string MergeGroupsQuestion(std::string_view newName, std::string_view oldName)
{
    // %1 stands twice in the pattern and is filled from one argument: renaming 'Old' to 'News'
    // asks whether to move the websites in 'Old' to the group 'News'.
    return FormatText(_("The group name %1 already exists. Do you want to move the websites in %2 to the group %1?"),
        {Quoted(newName), Quoted(oldName)});
}

std::string DeleteGroupQuestion(std::string_view name, int count)
{
    return FormatText(_("The group %1 contains %2 websites.\r\n\r\nAre you sure you want to delete it?"),
        {Quoted(name), std::to_string(count)});
}

std::string ListTooLongToEditMessage(int websitesInFile)
{
    return FormatText(_("The sites list file holds %1 websites, more than the %2 that Wayfend can edit. No change "
                        "was made, so that no website is lost.\r\n\r\nEdit the list with wayfendctl: \"wayfendctl "
                        "sites export\" gives its lines; shorten them to %2 websites or fewer and load them with "
                        "\"wayfendctl sites import\"."),
        {std::to_string(websitesInFile), std::to_string(kMaxSiteId)});
}

// Keeps references only, so the list, the settings, the mode flag and the host must outlive the
// editor. A change of the flag or of the file path takes effect at the next command without
// telling the editor.
CSitesEditor::CSitesEditor(CSitesList& list, const CAppSettings& settings, const bool& adminMode, ISitesEditHost& host)
    : m_list(list)
    , m_settings(settings)
    , m_adminMode(adminMode)
    , m_host(host)
{
}

bool CSitesEditor::MayEdit()
{
    // An unreadable file is reported first; the count of websites left out is looked at only for a
    // list that was read.
    if (!m_list.ReadProblem().empty()) {
        m_host.ShowMessage(ListUnreadableMessage(m_settings.sitesFilePath, m_list.ReadProblem()));
        return false;
    }
    const int leftOut = m_list.LeftOutAtLoad();
    if (leftOut == 0)
        return true;
    // The websites kept plus those left out give the file's total: a last loaded id of 32767 with
    // 3 left out is reported as 32770.
    m_host.ShowMessage(ListTooLongToEditMessage(m_list.LastLoadedId() + leftOut));
    return false;
}

std::optional<int> CSitesEditor::OpenWebsiteEdit(int id, WebsiteDialogMode mode, SiteRecord& site,
    WebsiteDialogData& data)
{
    // Fills `site` as a side effect, which the callers go on to use. An unknown id ends here with
    // 0 and no message, before the list's state is checked.
    if (!m_adminMode || m_list.GetSite(id, site) != id)
        return 0;
    if (!MayEdit())
        return 1;
    data = WebsiteDialogData{.group = site.group, .title = site.title, .url = site.url};
    if (m_host.RunWebsiteDialog(mode, data) != DialogEnd::Ok)
        return 1;
    return std::nullopt;
}

int CSitesEditor::AddWebsite(const std::string& title, const std::string& url)
{
    if (!m_adminMode)
        return 0;
    if (!MayEdit())
        return 1;
    // A full list takes no more websites: said before the administrator fills in the dialog.
    if (m_list.IsFull()) {
        m_host.ShowMessage(kSitesListFull);
        return 1;
    }
    // The group starts empty so that the dialog's OK takes it from the selection; WebsiteDialogOk
    // leaves a group that is already set alone.
    WebsiteDialogData data{.group = {}, .title = title, .url = url};
    if (m_host.RunWebsiteDialog(WebsiteDialogMode::Add, data) != DialogEnd::Ok)
        return 1;
    SiteRecord site{.id = 0, .group = data.group, .title = data.title, .url = data.url};
    // Taken after the dialog and right before the insertion, so a cancelled dialog costs no copy
    // of the list.
    UnsavedEditUndo undo(m_list);
    if (!m_list.InsertSite(site)) {
        m_host.ShowMessage(kSitesListFull);
        return 1;
    }
    // Built anew from the dialog's data, so its id is 0 whatever the insertion above did to
    // `site`. The function below copies it again, since a captured value is const there.
    const SiteRecord added{.id = 0, .group = data.group, .title = data.title, .url = data.url};
    const int saved = SaveAndRebuild(data.title, [added](CSitesList& list) {
        SiteRecord again = added;
        return list.InsertSite(again) == 1 ? std::string() : std::string(_(kListFullAgain));
    });
    // Must follow SaveAndRebuild, which sets m_bTakenIn anew. When the file was taken in, the
    // snapshot is older than the list, and restoring it would throw away the other program's
    // changes.
    undo.Saved(saved == 1 || m_bTakenIn);
    return 1;
}

int CSitesEditor::ChangeWebsite(int id)
{
    SiteRecord site;
    WebsiteDialogData data;
    if (std::optional<int> result = OpenWebsiteEdit(id, WebsiteDialogMode::Change, site, data))
        return *result;
    // Keeps the website as it was before the dialog: after another program's change it can only be
    // found by its old group, title and url, not by the new ones.
    const SiteRecord before = site;
    site.group = data.group;
    site.title = data.title;
    site.url = data.url;
    UnsavedEditUndo undo(m_list);
    if (m_list.ReplaceSite(id, site) == 1) {
        const int saved = SaveAndRebuild(data.title, [id, before, site](CSitesList& list) {
            const int found = FindSameWebsite(list, id, before);
            if (found == 0)
                return WebsiteGone(before);
            SiteRecord again = site;
            // `site` still carries the id from before the save, while the website may now stand
            // under another one.
            again.id = found;
            return list.ReplaceSite(found, again) == 1 ? std::string() : WebsiteGone(before);
        });
        undo.Saved(saved == 1 || m_bTakenIn);
    }
    return 1;
}

int CSitesEditor::DeleteWebsite(int id)
{
    SiteRecord site;
    WebsiteDialogData data;
    if (std::optional<int> result = OpenWebsiteEdit(id, WebsiteDialogMode::Delete, site, data))
        return *result;
    UnsavedEditUndo undo(m_list);
    if (m_list.RemoveSite(id) == 1) {
        // The empty name sends the rebuilt tree to its root, as the deleted website can no longer
        // be selected. `site` is still the record read from the list, since the dialog's data is
        // not used for a deletion.
        const int saved = SaveAndRebuild("", [id, before = site](CSitesList& list) {
            const int found = FindSameWebsite(list, id, before);
            return found != 0 && list.RemoveSite(found) == 1 ? std::string() : WebsiteGone(before);
        });
        undo.Saved(saved == 1 || m_bTakenIn);
    }
    return 1;
}

int CSitesEditor::RenameGroupCommand(const std::string& name)
{
    if (!m_adminMode)
        return 0;
    if (!MayEdit())
        return 1;
    std::string renamed;
    // Has to come before the dialog: RenameGroup moves the websites in memory while the dialog is
    // still open. Any end other than OK leaves the flag unset, so moves already made are undone.
    UnsavedEditUndo undo(m_list);
    const DialogEnd end = m_host.RunRenameGroupDialog(name, [&](const std::string& typed) {
        // Set at each press of OK, so after the dialog it holds the last name tried, trimmed as
        // RenameGroup trims it: " News " is saved and selected as "News".
        renamed = TrimWhiteSpace(typed);
        return RenameGroup(name, typed);
    });
    if (end == DialogEnd::Ok) {
        const int saved = SaveAndRebuild(renamed, [name, renamed](CSitesList& list) {
            if (list.CountInGroup(name) == 0)
                return GroupGone(name);
            return list.MoveGroup(name, renamed) == 1 ? std::string() : std::string(kGroupNamesNotChanged);
        });
        undo.Saved(saved == 1 || m_bTakenIn);
    }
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
    // The comparison is exact, so a rename that changes only letter case, "news" to "News", goes
    // on. An unchanged name closes with Cancel, and the command then saves nothing.
    if (name == oldName)
        return DialogEnd::Cancel;
    if (m_list.GroupExistsElsewhere(name, oldName) == 0
        && m_host.AskYesNo(MergeGroupsQuestion(name, oldName)) == Reply::No)
        return DialogEnd::StayOpen;
    // Changes the list in memory only; RenameGroupCommand saves once the dialog has closed with
    // OK.
    if (m_list.MoveGroup(oldName, name) == 1)
        return DialogEnd::Ok;
    m_host.ShowMessage(kGroupNamesNotChanged);
    return DialogEnd::Cancel;
}

int CSitesEditor::DeleteGroupCommand(const std::string& name)
{
    if (!m_adminMode)
        return 0;
    if (!MayEdit())
        return 1;
    // Counted once, before the question, and handed on to the save, so that the number shown and
    // the number checked are the same.
    const int count = m_list.CountInGroup(name);
    if (m_host.AskYesNo(DeleteGroupQuestion(name, count)) == Reply::Yes) {
        UnsavedEditUndo undo(m_list);
        m_list.DeleteGroup(name);
        // The administrator agreed to delete the websites the question counted: a group that
        // another program gave more or fewer since is not deleted unseen.
        const int saved = SaveAndRebuild("", [name, count](CSitesList& list) {
            // With 12 agreed to and 13 found now, the edit is refused with both numbers. A group
            // with none left gets the message that it is gone instead.
            const int now = list.CountInGroup(name);
            if (now == 0)
                return GroupGone(name);
            if (now != count)
                return FormatText(_("the group %1 now holds %2 websites, not the %3 you agreed to delete"),
                    {Quoted(name), std::to_string(now), std::to_string(count)});
            list.DeleteGroup(name);
            return std::string();
        });
        undo.Saved(saved == 1 || m_bTakenIn);
    }
    return 1;
}

int CSitesEditor::SaveAndRebuild(const std::string& name, const CSitesList::EditAgain& again)
{
    // Reset before the first return: the callers read it even when MayEdit refuses, and a value
    // left from an earlier save would keep their undo from running.
    m_bTakenIn = false;
    if (!MayEdit())
        return 0;
    m_host.WaitCursor(WaitCursorStep::Begin);
    // The default makes no edit and always returns a reason, so a file changed by another program
    // counts as one the edit does not fit.
    const CSitesList::EditAgain editAgain = again ? again : [](CSitesList&) {
        return std::string(_("it was saved by another program meanwhile"));
    };
    const int saved = m_list.SaveEdit(m_settings.sitesFilePath, editAgain, m_bTakenIn);
    if (saved) {
        m_host.RebuildTree(name);
    } else {
        // The list took in the file as it is now: the tree shows it too.
        if (m_bTakenIn)
            m_host.RebuildTree("");
        // Comes after the rebuild, so the tree already shows the file when the message says that
        // it does.
        m_host.ShowMessage(SaveFailedMessage(m_list.LastSaveProblem(), m_bTakenIn));
    }
    // No path returns between Begin and End; a return added there would leave the wait cursor on.
    m_host.WaitCursor(WaitCursorStep::End);
    return saved;
}

}  // namespace wayfend
