// How the application puts the sites tree, the mode indicator and the About box into the main
// frame: the frame knows them only through these hooks.
#pragma once

#include "app/ListsTakeIn.h"
#include "frame/MainFrame.h"

#include <memory>

namespace wayfend {

class CAdministration;
class CProjectTreeView;

// The administration and the one sites tree of the program, which the application owns for the
// frame that shows them.
class CSitesTreePane {
public:
    CSitesTreePane();
    ~CSitesTreePane();
    CSitesTreePane(const CSitesTreePane&) = delete;
    CSitesTreePane& operator=(const CSitesTreePane&) = delete;

    // The administration, bound to the frame and the tree, made before the frame builds its
    // panes.
    void InstallAdministration(CMainFrame& frame, CProgramState& state);
    // The sites tree made for the frame, showing the program's state and handing its toggle and
    // editing commands to the administration; kept until Destroy.
    TreePane MakeTree(IRightPane& rightPane, CProgramState& state);
    // The tree, then the administration, gone.
    void Destroy();
    // The idle reset: administrator mode off and the list reloaded (nothing before the
    // administration).
    void StartAfresh();
    // What a take-in of the lists does to the sites tree, the page on screen and the print
    // previews.
    CListsTakeIn::Hooks MakeTakeInHooks(CMainFrame& frame);

private:
    std::unique_ptr<CAdministration> m_pAdministration;
    std::unique_ptr<CProjectTreeView> m_pTreeView;
};

// The About box over the owner, named after the program's display name.
void ShowAboutBox(Gtk::Window& owner, const std::string& programName);
// The print preview hook: while printing is not allowed, every print preview window of the
// program closes, each with the reject sound. Run when the preferences may have switched it off.
void ClosePrintPreviewsWhilePrintingIsOff(const CProgramState& state);

}  // namespace wayfend
