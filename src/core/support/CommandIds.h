// The program's command and message ids: menus, toolbar, accelerators and the private commands
// the windows post to one another. Code refers to them by these names only.
#pragma once

namespace wayfend::cmd {

// Private commands.
inline constexpr int kShowPendingUrl = 1025;     // frame to right-pane view: show the pending website
inline constexpr int kSelectTreeRoot = 32785;    // start-up to frame: select the tree's root

// Browser view buttons.
inline constexpr int kGo = 1003;
inline constexpr int kCapture = 1008;
inline constexpr int kEditAddress = 1009;

// File.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kAppExit = 57665;
inline constexpr int kNetworkSettings = 32801;

// Edit.
inline constexpr int kEditClear = 57632;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditRedo = 57644;
inline constexpr int kPreferences = 32790;

// Websites.
inline constexpr int kToggleWebsitesList = 32795;
inline constexpr int kToggleWebsitesButton = 32796;
inline constexpr int kExpandAll = 32777;
inline constexpr int kCollapseAll = 32779;
inline constexpr int kExpandBranch = 32776;
inline constexpr int kCollapseBranch = 32778;
inline constexpr int kLoadSitesList = 32775;
inline constexpr int kToggleAdminMode = 32774;
// The tree's editing commands, administrator mode only.
inline constexpr int kDeleteWebsite = 32788;
inline constexpr int kChangeWebsite = 32789;
inline constexpr int kDeleteGroup = 32791;
inline constexpr int kRenameGroup = 32792;

// Browse.
inline constexpr int kHome = 32780;
inline constexpr int kBack = 32781;
inline constexpr int kForward = 32782;
inline constexpr int kRefresh = 32783;
inline constexpr int kStop = 32784;

// Help.
inline constexpr int kHelpContents = 32773;
inline constexpr int kAppAbout = 57664;
inline constexpr int kHelpFinder = 57667;
inline constexpr int kContextHelp = 57669;
inline constexpr int kHelp = 57670;
inline constexpr int kDefaultHelp = 57671;

// Debug.
inline constexpr int kTest1 = 32771;
inline constexpr int kTest2 = 32772;
inline constexpr int kLogProblem = 32786;
inline constexpr int kReadIni = 32797;
inline constexpr int kWriteIni = 32798;
inline constexpr int kReadSites = 32799;
inline constexpr int kWriteSites = 32800;

// Panes.
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;

}  // namespace wayfend::cmd
