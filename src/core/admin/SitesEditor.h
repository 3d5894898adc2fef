// The administrator's edits of the sites list: adding the page on screen, changing and
// deleting a website, renaming and deleting a group. Every edit changes the list in memory,
// saves the whole list to the sites list file and reads it back, then has the tree rebuilt;
// a failed save shows the permission message and leaves the tree as it was. Every edit does
// nothing unless administrator mode is on, and none is made on a list that held more websites
// than the program keeps. An edit that is not saved is undone in memory as well, so the list,
// its host index, the tree and the file agree again. The dialogs, questions and the tree are
// reached through ISitesEditHost.
//
// A save holds the file's lock from its read to its write. When another program (wayfendctl, or
// the program on another computer) changed the file since the list was read, the edit is made
// again on the file as it is now and saved with that program's changes; an edit that no longer
// fits the file (its website was changed or deleted meanwhile) saves nothing, says so, and the
// tree shows the file as it is.
#pragma once

#include "core/admin/WebsiteDialogRules.h"
#include "core/sites/SitesList.h"
#include "core/support/TextMark.h"
#include "core/support/WaitCursorStep.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// The permission message. Sharing the folder does not help here: the share is read-only for
// everyone but the folder's owner, so that no computer of the network can change the lists.
inline constexpr const char* kNoPermissionToSave =
    N_("Unfortunately, you do not have permission to modify the Wayfend websites file. To change the file, you will "
       "need to sign on to this computer as the user who owns the file (or as root).\r\n\r\nAfter you sign on as "
       "that user, make your changes on this computer: the shared Wayfend folder stays read-only for the other "
       "computers of the network, so that none of them can change the program or its lists.");
inline constexpr const char* kGroupNamesNotChanged = N_("The group names could not be changed.");
inline constexpr const char* kSitesListFull =
    N_("The website was not added: the sites list is full. It holds 32767 websites, the most Wayfend can "
       "keep.\r\n\r\nDelete a website before you add another.");

// The message of a save that failed, by its cause: the permission message, or one that names
// the full disk, the read-only file system, the lock another program kept, the change of the
// file that the edit no longer fits (`takenIn`: the tree now shows the file as it is) or the
// system's reason.
std::string SaveFailedMessage(const SaveProblem& problem, bool takenIn);
// "The sites list file %s could not be read (%s) ..." for a list whose file could not be read.
std::string ListUnreadableMessage(const std::string& path, const std::string& reason);

// "The sites list file holds %d websites, more than ..." for a list that was cut at load.
std::string ListTooLongToEditMessage(int websitesInFile);

// "The group name '%s' already exists. Do you want to move the websites in '%s' to the group '%s'?"
std::string MergeGroupsQuestion(std::string_view newName, std::string_view oldName);
// "The group '%s' contains %d websites.\r\n\r\nAre you sure you want to delete it?"
std::string DeleteGroupQuestion(std::string_view name, int count);

enum class Reply { Yes, No };

class ISitesEditHost {
public:
    virtual ~ISitesEditHost() = default;
    // Shows the website dialog modally in the mode, with the data; fills it in on OK.
    virtual DialogEnd RunWebsiteDialog(WebsiteDialogMode mode, WebsiteDialogData& data) = 0;
    // Shows the Rename a Website Group dialog modally on the old name. Its OK button calls
    // `onOk` with the entry's text, which says whether the dialog closes (OK or cancel) or
    // stays open.
    using RenameOk = std::function<DialogEnd(const std::string& typed)>;
    virtual DialogEnd RunRenameGroupDialog(const std::string& oldName, const RenameOk& onOk) = 0;
    virtual Reply AskYesNo(const std::string& question) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void WaitCursor(WaitCursorStep step) = 0;
    // After a successful save: the tree reset and built again; then, with an empty name, the
    // root scrolled to the top, otherwise the first item whose label begins with the name
    // selected, every branch expanded.
    virtual void RebuildTree(const std::string& selectName) = 0;
};

class CSitesEditor {
public:
    // The list is saved to the settings' sitesFilePath, read when each save happens; every
    // command is refused outside administrator mode, as it is when the command runs.
    CSitesEditor(CSitesList& list, const CAppSettings& settings, const bool& adminMode, ISitesEditHost& host);

    // The page view's capture: the website dialog in add mode with no group and the page's
    // title (already cleaned) and url; on OK the website is added and the list saved.
    // Each command returns 1 when its dialog, question or refusal was shown, 0 when it stopped
    // before.
    int AddWebsite(const std::string& title, const std::string& url);
    // Change Website (32789) and Delete Website (32788) on the website with this id.
    int ChangeWebsite(int id);
    int DeleteWebsite(int id);
    // Rename Group (32792) and Delete Group (32791) on the group item labelled `name`. A
    // rename whose websites could not all be moved keeps none of the moves.
    int RenameGroupCommand(const std::string& name);
    int DeleteGroupCommand(const std::string& name);

    // The rename dialog's OK: a name holding a tab or a line end stays open with
    // kRenamedGroupHoldsLineBreak; else it trims the new name; the same name closes with cancel; a name
    // that is already another group asks whether to merge and stays open on No; then the
    // websites are moved, closing with OK, or with cancel after kGroupNamesNotChanged (the
    // command then puts back the websites already moved).
    DialogEnd RenameGroup(const std::string& oldName, const std::string& newName);

    // Saves the whole list with reload and rebuilds the tree; 1 when the save succeeded.
    // `again` makes the edit once more on the file as another program left it (SaveEdit);
    // without it, a file changed since it was read is not saved over.
    int SaveAndRebuild(const std::string& name, const CSitesList::EditAgain& again = {});

private:
    // Every edit is refused, before any dialog, on a list that a load cut at the limit: the
    // save would drop the websites left out. True when the edit may go on.
    bool MayEdit();
    // The steps a change or a deletion of the website `id` opens with: administrator mode, the
    // website on the list (into `site`), an edit the list allows, and the website dialog in
    // `mode` ended with OK (`data` holds what it ended with). The command's result when the
    // edit goes no further: 0 when it is not the editor's to make, 1 when it stopped.
    std::optional<int> OpenWebsiteEdit(int id, WebsiteDialogMode mode, SiteRecord& site, WebsiteDialogData& data);

    CSitesList& m_list;
    const CAppSettings& m_settings;
    const bool& m_adminMode;
    ISitesEditHost& m_host;
    // Whether the last save took in the file as another program left it: the list then holds
    // the file, and the edit's undo has nothing to put back.
    bool m_bTakenIn = false;
};

}  // namespace wayfend
