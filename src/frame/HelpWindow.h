// The help window: a small window that shows the help pages of the resource folder, and only
// those; a link anywhere else goes nowhere.
#pragma once

#include "core/frame/FrameLogic.h"
#include "engine/WebContext.h"

#include <gtkmm/window.h>

#include <memory>

namespace wayfend {

class HelpWindow;

// The program's help: the help window, and the help topic of the dialog open now, which a
// request for help on a window goes by while it is set.
class CProgramHelp {
public:
    // The help window browses in the web context.
    explicit CProgramHelp(CWebContext& webContext);
    ~CProgramHelp();
    CProgramHelp(const CProgramHelp&) = delete;
    CProgramHelp& operator=(const CProgramHelp&) = delete;

    // A dialog with a help topic sets it while it is open; 0: none.
    void SetCurrentHelpContext(unsigned context);
    // The topic of a request: the context, as the toolkit numbers it, and the command, or the
    // open dialog's topic while one is set.
    HelpTopic TopicFor(unsigned context, HelpCommand command) const;

    // Shows the topic in the help window, opening it when needed; the table of contents when
    // the topic has no page of its own. The window is kept above the modal dialog open now, or
    // else above the window that asked; it stays usable while a modal dialog is open, and its
    // Close button, Escape and Ctrl+W close it.
    void ShowHelpPage(Gtk::Window& requester, const HelpTopic& topic);

    // Closes the help window and lets it go with its page view, so that the next help shown is
    // a new window in the engine's current session (the idle reset).
    void DiscardHelpWindow();

private:
    CWebContext& m_webContext;
    std::unique_ptr<HelpWindow> m_pWindow;
    unsigned m_nCurrentHelpContext = 0;
};

}  // namespace wayfend
