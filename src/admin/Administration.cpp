/*
 * Connects the administration's commands to the core logic that decides what they do. A command
 * builds a short-lived host on the stack and passes it to the core's mode functions or to a sites
 * editor, which call back through it for dialogs, questions, messages and tree updates.
 * Preferences and network settings open their dialogs directly, after a check of administrator
 * mode. The hosts work on the program state and hooks by reference, so both must stay in place
 * until the command returns.
 */
#include "admin/Administration.h"

#include "admin/AdminPasswordDlg.h"
#include "admin/CreatePasswordDlg.h"
#include "admin/NetworkSettingsDlg.h"
#include "admin/PreferencesDlg.h"
#include "admin/RenameGroupDlg.h"
#include "admin/WebsiteDlg.h"
#include "core/admin/AdminMode.h"
#include "core/admin/SitesEditor.h"
#include "core/admin/WebsiteDialogRules.h"
#include "core/sites/SitesList.h"
#include "core/support/FileUtils.h"
#include "toolkit/MessageBox.h"
#include "toolkit/WaitCursor.h"

namespace wayfend {

namespace {

// Administrator mode's part of the program's state.
AdminContext AdminContextOf(CProgramState& state)
{
    // The context's adminMode refers to the flag in the program state, so a dialog that sets it
    // through its own copy of the context switches the mode of the whole program.
    return AdminContext{state.settings, state.settingsStore, state.adminMode, state.passwordGuesses, state.log,
        GetProgramPath()};
}

void Run(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// The toggle's windows.
class CAdminModeHost : public IAdminModeHost {
public:
    // Keeps references only; the object is made for one call and must not outlive the hooks or the
    // state.
    CAdminModeHost(const AdminHooks& hooks, CProgramState& state)
        : m_hooks(hooks)
        , m_state(state)
    {
    }
    void RunCreatePasswordDialog() override
    {
        CCreatePasswordDlg dialog(m_hooks, AdminContextOf(m_state), m_state.displayName);
        dialog.DoModal();
    }
    void RunPasswordDialog() override
    {
        CAdminPasswordDlg dialog(m_hooks, AdminContextOf(m_state), m_state.displayName);
        dialog.DoModal();
    }
    void RefreshModeIndicator() override { Run(m_hooks.refreshModeIndicator); }
    void MarkBrowserViewForRecreation() override { Run(m_hooks.markBrowserViewForRecreation); }
    void ReloadSitesList() override { Run(m_hooks.reloadSitesList); }
    void ShowMessage(const std::string& text) override { ShowMessageBox(m_state.displayName, text); }

private:
    const AdminHooks& m_hooks;
    CProgramState& m_state;
};

// The edits' dialogs, questions and tree.
class CSitesEditHost : public ISitesEditHost {
public:
    CSitesEditHost(const AdminHooks& hooks, CProgramState& state, const CSitesList& list)
        : m_hooks(hooks)
        , m_state(state)
        , m_list(list)
    {
    }
    DialogEnd RunWebsiteDialog(WebsiteDialogMode mode, WebsiteDialogData& data) override
    {
        // The dialog works on the caller's data, and only an OK response is reported as Ok;
        // closing it in another way counts as Cancel.
        CWebsiteDlg dialog(m_hooks, m_state.displayName, mode, m_list, data);
        return dialog.DoModal() == Gtk::RESPONSE_OK ? DialogEnd::Ok : DialogEnd::Cancel;
    }
    DialogEnd RunRenameGroupDialog(const std::string& oldName, const RenameOk& onOk) override
    {
        CRenameGroupDlg dialog(m_hooks, oldName, onOk);
        return dialog.DoModal() == Gtk::RESPONSE_OK ? DialogEnd::Ok : DialogEnd::Cancel;
    }
    Reply AskYesNo(const std::string& question) override
    {
        // The qualifier is needed: inside the class the plain name finds this one-argument member,
        // which hides the message box function. An answer other than Yes becomes No, so an
        // unanswered question does not confirm an edit.
        return wayfend::AskYesNo(m_state.displayName, question) == Answer::Yes ? Reply::Yes : Reply::No;
    }
    void ShowMessage(const std::string& text) override { ShowMessageBox(m_state.displayName, text); }
    void WaitCursor(WaitCursorStep step) override { DoWaitCursor(m_state, step); }
    void RebuildTree(const std::string& selectName) override
    {
        // Run takes hooks without arguments, so this one, which passes a name, makes its own test
        // for an empty hook.
        if (m_hooks.rebuildTree)
            m_hooks.rebuildTree(selectName);
    }

private:
    const AdminHooks& m_hooks;
    CProgramState& m_state;
    const CSitesList& m_list;
};

}  // namespace

CAdministration::CAdministration(CProgramState& state, AdminHooks hooks)
    : m_state(state)
    , m_hooks(std::move(hooks))
{
}

TreeHooks CAdministration::MakeTreeHooks()
{
    // The callbacks capture this object's address, not a copy. Website commands pass on the
    // target's id, while group commands pass its label, since a group is identified by name here.
    return TreeHooks{
        .toggleAdminMode = [this] { ToggleAdminMode(); },
        .changeWebsite = [this](const TreeItemTarget& target) { return ChangeWebsite(target.siteId); },
        .deleteWebsite = [this](const TreeItemTarget& target) { return DeleteWebsite(target.siteId); },
        .renameGroup = [this](const TreeItemTarget& target) { return RenameGroup(target.label); },
        .deleteGroup = [this](const TreeItemTarget& target) { return DeleteGroup(target.label); },
    };
}

void CAdministration::ToggleAdminMode()
{
    CAdminModeHost host(m_hooks, m_state);
    // Without the qualifier the name would resolve to this member function, which takes no
    // arguments, instead of the core function that carries out the switch.
    wayfend::ToggleAdminMode(AdminContextOf(m_state), host);
}

void CAdministration::StartAfresh()
{
    CAdminModeHost host(m_hooks, m_state);
    wayfend::StartAfresh(AdminContextOf(m_state), host);
}

void CAdministration::ShowPreferences()
{
    if (!m_state.adminMode)
        return;
    CPreferencesDlg dialog(m_hooks, m_state);
    // The flag is looked at only after OK, so a cancelled dialog does not cause the list to be
    // loaded again.
    if (dialog.DoModal() == Gtk::RESPONSE_OK && dialog.m_nSitesFileChanged != 0)
        Run(m_hooks.loadSitesList);
}

void CAdministration::ShowNetworkSettings(Gtk::Window& owner)
{
    if (!m_state.adminMode)
        return;
    CNetworkSettingsDlg dialog(owner, m_hooks, m_state);
    dialog.DoModal();
}

void CAdministration::Capture(const std::string& title, const std::string& url)
{
    // Only the title is cleaned; the address goes on unchanged. The editor's result is dropped
    // because the caller has no use for a 0 or 1 here.
    AddWebsite(SanitizeTitle(title), url);
}

template <typename Edit>
int CAdministration::WithEditor(Edit&& edit)
{
    // The state may hold no list, and the list is dereferenced just below, so this test must come
    // first. The 0 is handed back through the editing command that called.
    if (!m_state.sitesList)
        return 0;
    // Host and editor are made anew for each edit and share the same list, so the website dialog
    // sees the list being edited. The editor is declared after the host it uses and is therefore
    // destroyed before it.
    CSitesEditHost host(m_hooks, m_state, *m_state.sitesList);
    CSitesEditor editor(*m_state.sitesList, m_state.settings, m_state.adminMode, host);
    return edit(editor);
}

int CAdministration::AddWebsite(const std::string& title, const std::string& url)
{
    // Capturing by reference is enough, as WithEditor runs the lambda before it returns and does
    // not store it.
    return WithEditor([&](CSitesEditor& editor) { return editor.AddWebsite(title, url); });
}

int CAdministration::ChangeWebsite(int id)
{
    return WithEditor([id](CSitesEditor& editor) { return editor.ChangeWebsite(id); });
}

int CAdministration::DeleteWebsite(int id)
{
    return WithEditor([id](CSitesEditor& editor) { return editor.DeleteWebsite(id); });
}

int CAdministration::RenameGroup(const std::string& name)
{
    return WithEditor([&](CSitesEditor& editor) { return editor.RenameGroupCommand(name); });
}

int CAdministration::DeleteGroup(const std::string& name)
{
    return WithEditor([&](CSitesEditor& editor) { return editor.DeleteGroupCommand(name); });
}

}  // namespace wayfend
