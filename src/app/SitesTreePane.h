// How the application puts the sites tree, the mode indicator and the About box into the main
// frame: the frame knows them only through these hooks.
#pragma once

#include "app/ListsTakeIn.h"
#include "frame/MainFrame.h"

namespace wayfend {

class CProjectTreeView;

// The sites tree made for the frame, showing the program's state and handing its toggle and
// editing commands to the administration (made before it); owned until DestroySitesTree.
TreePane MakeSitesTreePane(IRightPane& rightPane, CProgramState& state);
// The tree, then the administration, gone.
void DestroySitesTree();
// The administration, bound to the frame and the tree, made before the frame builds its panes.
void InstallAdministration(CMainFrame& frame, CProgramState& state);
// The idle reset: administrator mode off and the list reloaded (nothing before the administration).
void StartAfresh();
// The About box over the owner, named after the program's display name.
void ShowAboutBox(Gtk::Window& owner, const std::string& programName);
// What a take-in of the lists does to the sites tree, the page on screen and the print previews.
CListsTakeIn::Hooks MakeTakeInHooks(CMainFrame& frame);
// The print preview hook: while printing is not allowed, every print preview window of the
// program closes, each with the reject sound. Run when the preferences may have switched it off.
void ClosePrintPreviewsWhilePrintingIsOff(const CProgramState& state);

}  // namespace wayfend
