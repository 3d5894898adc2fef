/*
 * Joins the administration, the sites tree and the main frame through callbacks, so that none of
 * them has to own another. InstallAdministration has to run before MakeTree, because the tree
 * takes its hooks from the administration. Commands then pass from the frame to the tree or the
 * administration, and back through the administration's hooks. MakeTakeInHooks links the same tree
 * and frame to the watch on the list files.
 */
#include "app/SitesTreePane.h"

#include "admin/Administration.h"
#include "admin/ProjectTreeView.h"
#include "browse/PrintPreview.h"
#include "core/settings/AppSettings.h"
#include "core/support/CommandIds.h"
#include "core/support/Translation.h"
#include "frame/AboutBox.h"
#include "toolkit/Commands.h"
#include "toolkit/DesktopHelpers.h"

#include <memory>

namespace wayfend {

CSitesTreePane::CSitesTreePane() = default;
CSitesTreePane::~CSitesTreePane() = default;

TreePane CSitesTreePane::MakeTree(IRightPane& rightPane, CProgramState& state)
{
    // Without an administration the tree gets empty hooks.
    m_pTreeView = std::make_unique<CProjectTreeView>(
        rightPane, state, m_pAdministration ? m_pAdministration->MakeTreeHooks() : TreeHooks{});
    // The callbacks below keep this plain pointer, so the pane must not be used after Destroy.
    CProjectTreeView* tree = m_pTreeView.get();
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
    pane.setSelectionEnabled = [tree](bool enabled) { tree->SetSelectionEnabled(enabled); };
    return pane;
}

void CSitesTreePane::Destroy()
{
    // The tree holds hooks made by the administration, so it goes while that still exists.
    // ExitInstance drops the main window, which holds callbacks into both, before it calls this.
    m_pTreeView.reset();
    m_pAdministration.reset();
}

void CSitesTreePane::InstallAdministration(CMainFrame& frame, CProgramState& state)
{
    // The tree comes later, and goes first.
    AdminHooks hooks;
    hooks.mainWindow = [&frame]() -> Gtk::Window* { return &frame; };
    hooks.setCurrentHelpContext = [&frame](unsigned context) { frame.Help().SetCurrentHelpContext(context); };
    hooks.showHelp = [&frame](unsigned context) { frame.WinHelp(context, HelpCommand::Context); };
    // The tree is looked up at each call: none exists yet when the hook is made, and after Destroy
    // has reset it the hook does nothing.
    hooks.reloadSitesList = [this] {
        if (m_pTreeView)
            m_pTreeView->ReloadSitesList();
    };
    hooks.rebuildTree = [this](const std::string& name) {
        if (m_pTreeView)
            m_pTreeView->RebuildTree(name);
    };
    hooks.refreshModeIndicator = [&frame] { frame.ModeIndicator().Refresh(); };
    hooks.markBrowserViewForRecreation = [&frame] { frame.MarkBrowserViewForRecreation(); };
    hooks.loadSitesList = [&frame] { frame.PostRouteCommand(cmd::kLoadSitesList); };
    m_pAdministration = std::make_unique<CAdministration>(state, std::move(hooks));
    CAdministration* administration = m_pAdministration.get();
    AdministrationDialogs dialogs;
    // The check follows the dialog, so it judges printing by the settings as the dialog left them.
    dialogs.preferences = [administration, &state] {
        administration->ShowPreferences();
        ClosePrintPreviewsWhilePrintingIsOff(state);
    };
    dialogs.networkSettings = [administration, &frame] { administration->ShowNetworkSettings(frame); };
    dialogs.captureWebsite = [administration](const std::string& title, const std::string& url) {
        administration->Capture(title, url);
    };
    frame.SetAdministrationDialogs(std::move(dialogs));
}

void CSitesTreePane::StartAfresh()
{
    if (m_pAdministration)
        m_pAdministration->StartAfresh();
}

void ClosePrintPreviewsWhilePrintingIsOff(const CProgramState& state)
{
    // Printing switched off leaves no preview open; each one closed is announced as a refusal.
    if (PrintingAllowed(state.settings))
        return;
    // Two closed previews give two passes, with closed at 2 and then 1, and so two sounds; none
    // closed gives silence.
    for (int closed = CloseOwnWindowsCaptioned(_(kPrintPreviewCaption)); closed > 0; --closed)
        PlayRejectSound(state.settings, state.playSound);
}

CListsTakeIn::Hooks CSitesTreePane::MakeTakeInHooks(CMainFrame& frame)
{
    CListsTakeIn::Hooks hooks;
    // The replacement must run even without a tree, since TakeInSitesList leaves putting the new
    // list in place to this hook.
    hooks.rebuildTree = [this](const std::function<void()>& replaceList) {
        if (m_pTreeView)
            m_pTreeView->TakeInSitesList(replaceList);
        else
            replaceList();
    };
    hooks.judgePageAgain = [&frame] { frame.JudgePagesAgain(); };
    // TakeInSettings stores the new settings before it calls this, so the check reads the changed
    // value.
    hooks.printingRefused = [&frame] { ClosePrintPreviewsWhilePrintingIsOff(frame.State()); };
    return hooks;
}

void ShowAboutBox(Gtk::Window& owner, const std::string& programName)
{
    CAboutDlg(&owner, programName).DoModal();
}

}  // namespace wayfend
