// How the application puts the sites tree, the mode indicator and the About box into the main
// frame: the frame knows them only through these hooks.
#pragma once

#include "app/ListsTakeIn.h"
#include "frame/MainFrame.h"

namespace wayfend {

class CProjectTreeView;

// The sites tree made for the frame, owned until DestroySitesTree; none before.
TreePane MakeSitesTreePane(IRightPane& rightPane);
void DestroySitesTree();
ModeIndicatorHooks MakeModeIndicatorHooks();
// The administration, bound to the frame and the tree.
void InstallAdministration(CMainFrame& frame);
void ShowAboutBox(Gtk::Window& owner);
// What a take-in of the lists does to the sites tree, the page on screen and the print previews.
CListsTakeIn::Hooks MakeTakeInHooks(CMainFrame& frame);
// The print preview hook: while printing is not allowed, every print preview window of the
// program closes, each with the reject sound. Run when the preferences may have switched it off.
void ClosePrintPreviewsWhilePrintingIsOff();

}  // namespace wayfend
