#include "app/SitesTreePane.h"

#include "admin/Administration.h"
#include "admin/NetworkSettingsDlg.h"
#include "admin/ProjectTreeView.h"
#include "browse/PrintPreview.h"
#include "core/settings/AppSettings.h"
#include "core/support/Translation.h"
#include "frame/AboutBox.h"
#include "frame/ModeIndicator.h"
#include "toolkit/DesktopHelpers.h"

#include <memory>

namespace wayfend {

namespace {
// The one sites tree of the program, owned here for the frame that shows it.
std::unique_ptr<CProjectTreeView> g_pTreeView;
}  // namespace

TreePane MakeSitesTreePane(IRightPane& rightPane)
{
    g_pTreeView = std::make_unique<CProjectTreeView>(rightPane);
    CProjectTreeView* tree = g_pTreeView.get();
    TreePane pane;
    pane.widget = tree;
    pane.commands = tree;
    pane.rebuildTree = [tree] {
        tree->ResetTree();
        return tree->BuildTree();
    };
    pane.selectRoot = [tree] { tree->SelectRootItem(); };
    pane.expandAll = [tree] { tree->ExpandBranch(BranchAction::Expand); };
    pane.collapseAll = [tree] { tree->ExpandBranch(BranchAction::Collapse); };
    pane.reloadSitesList = [tree] { tree->ReloadSitesList(); };
    pane.toggleAdminMode = [tree] { tree->ToggleAdminMode(); };
    pane.setSelectionEnabled = [tree](bool enabled) { tree->SetSelectionEnabled(enabled ? 1 : 0); };
    return pane;
}

void DestroySitesTree()
{
    g_pTreeView.reset();
}

ModeIndicatorHooks MakeModeIndicatorHooks()
{
    ModeIndicatorHooks hooks;
    hooks.showOrCreate = [] { ShowModeIndicator(); };
    hooks.reposition = RepositionModeIndicator;
    return hooks;
}

void InstallAdministration(CMainFrame& frame)
{
    CProjectTreeView* tree = g_pTreeView.get();
    AdminHooks hooks;
    hooks.mainWindow = [&frame]() -> Gtk::Window* { return &frame; };
    hooks.setCurrentHelpContext = CMainFrame::SetCurrentHelpContext;
    hooks.showHelp = [&frame](unsigned context) { frame.WinHelp(context, HelpCommand::Context); };
    hooks.reloadSitesList = [tree] { tree->ReloadSitesList(); };
    hooks.rebuildTree = [tree](const std::string& name) { tree->RebuildTree(name); };
    wayfend::InstallAdministration(std::move(hooks));
    AdministrationDialogs dialogs;
    dialogs.preferences = [] {
        ShowPreferences();
        ClosePrintPreviewsWhilePrintingIsOff();
    };
    dialogs.networkSettings = [&frame] { ShowNetworkSettingsDialog(frame, frame.WebContext()); };
    frame.SetAdministrationDialogs(std::move(dialogs));
}

void ClosePrintPreviewsWhilePrintingIsOff()
{
    // Printing switched off leaves no preview open; each one closed is announced as a refusal.
    if (AppSettings.allowPrint != 0)
        return;
    for (int closed = CloseOwnWindowsCaptioned(_(kPrintPreviewCaption)); closed > 0; --closed)
        PlayRejectSound();
}

CListsTakeIn::Hooks MakeTakeInHooks(CMainFrame& frame)
{
    CListsTakeIn::Hooks hooks;
    hooks.rebuildTree = [](const std::function<void()>& replaceList) {
        if (g_pTreeView)
            g_pTreeView->TakeInSitesList(replaceList);
        else
            replaceList();
    };
    hooks.judgePageAgain = [&frame] { frame.JudgePagesAgain(); };
    hooks.printingRefused = ClosePrintPreviewsWhilePrintingIsOff;
    return hooks;
}

void ShowAboutBox(Gtk::Window& owner)
{
    CAboutDlg(&owner).DoModal();
}

}  // namespace wayfend
