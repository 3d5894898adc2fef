#include "admin/Administration.h"

#include "core/admin/AdminMode.h"
#include "admin/AdminPasswordDlg.h"
#include "admin/CreatePasswordDlg.h"
#include "admin/PreferencesDlg.h"
#include "admin/RenameGroupDlg.h"
#include "core/admin/SitesEditor.h"
#include "admin/TreeHooks.h"
#include "admin/WebsiteDlg.h"
#include "browse/WFDBrowseView.h"
#include "frame/ModeIndicator.h"
#include "frame/RightPane.h"
#include "core/sites/SitesList.h"
#include "toolkit/MessageBox.h"
#include "toolkit/WaitCursor.h"

namespace wayfend {

namespace {

// The toggle's windows.
class CAdminModeHost : public IAdminModeHost {
public:
    void RunCreatePasswordDialog() override
    {
        CCreatePasswordDlg dialog;
        dialog.DoModal();
    }
    void RunPasswordDialog() override
    {
        CAdminPasswordDlg dialog;
        dialog.DoModal();
    }
    void RefreshModeIndicator() override { wayfend::RefreshModeIndicator(); }
    void MarkBrowserViewForRecreation() override { g_bRecreateBrowserView = true; }
    void ReloadSitesList() override
    {
        if (GetAdminHooks().reloadSitesList)
            GetAdminHooks().reloadSitesList();
    }
    void ShowMessage(const std::string& text) override { ShowMessageBox(text); }
};

// The edits' dialogs, questions and tree.
class CSitesEditHost : public ISitesEditHost {
public:
    explicit CSitesEditHost(const CSitesList& list)
        : m_list(list)
    {
    }
    DialogEnd RunWebsiteDialog(WebsiteDialogMode mode, WebsiteDialogData& data) override
    {
        CWebsiteDlg dialog(mode, m_list, data);
        return dialog.DoModal() == Gtk::RESPONSE_OK ? DialogEnd::Ok : DialogEnd::Cancel;
    }
    DialogEnd RunRenameGroupDialog(const std::string& oldName, const RenameOk& onOk) override
    {
        CRenameGroupDlg dialog(oldName, onOk);
        return dialog.DoModal() == Gtk::RESPONSE_OK ? DialogEnd::Ok : DialogEnd::Cancel;
    }
    Reply AskYesNo(const std::string& question) override
    {
        return wayfend::AskYesNo(question) == Answer::Yes ? Reply::Yes : Reply::No;
    }
    void ShowMessage(const std::string& text) override { ShowMessageBox(text); }
    void WaitCursor(WaitCursorStep step) override { DoWaitCursor(step); }
    void RebuildTree(const std::string& selectName) override
    {
        if (GetAdminHooks().rebuildTree)
            GetAdminHooks().rebuildTree(selectName);
    }

private:
    const CSitesList& m_list;
};

// Runs one edit on the sites list, when there is one.
template <typename Edit>
int WithEditor(Edit&& edit)
{
    if (!g_pSitesList)
        return 0;
    CSitesEditHost host(*g_pSitesList);
    CSitesEditor editor(*g_pSitesList, host);
    return edit(editor);
}

}  // namespace

void InstallAdministration(AdminHooks hooks)
{
    SetAdminHooks(std::move(hooks));
    CWFDBrowseView::SetCaptureHook(
        [](const std::string& title, const std::string& url) { AddWebsite(SanitizeTitle(title), url); });
    SetTreeHooks(TreeHooks{
        .toggleAdminMode = [] { ToggleAdminMode(); },
        .changeWebsite = [](const TreeItemTarget& target) { return ChangeWebsite(target.siteId); },
        .deleteWebsite = [](const TreeItemTarget& target) { return DeleteWebsite(target.siteId); },
        .renameGroup = [](const TreeItemTarget& target) { return RenameGroup(target.label); },
        .deleteGroup = [](const TreeItemTarget& target) { return DeleteGroup(target.label); },
    });
}

void ToggleAdminMode()
{
    CAdminModeHost host;
    ToggleAdminMode(host);
}

void StartAfresh()
{
    CAdminModeHost host;
    StartAfresh(host);
}

int AddWebsite(const std::string& title, const std::string& url)
{
    return WithEditor([&](CSitesEditor& editor) { return editor.AddWebsite(title, url); });
}

int ChangeWebsite(int id)
{
    return WithEditor([id](CSitesEditor& editor) { return editor.ChangeWebsite(id); });
}

int DeleteWebsite(int id)
{
    return WithEditor([id](CSitesEditor& editor) { return editor.DeleteWebsite(id); });
}

int RenameGroup(const std::string& name)
{
    return WithEditor([&](CSitesEditor& editor) { return editor.RenameGroupCommand(name); });
}

int DeleteGroup(const std::string& name)
{
    return WithEditor([&](CSitesEditor& editor) { return editor.DeleteGroupCommand(name); });
}

}  // namespace wayfend
