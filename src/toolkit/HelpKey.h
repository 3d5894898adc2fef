// F1 in any window of the program asks for help, as the toolkit's help key does elsewhere: a
// dialog asks with its help id (its resource id), any other window with none, so the help that
// is shown is that of the dialog open now or the contents.
#pragma once

#include "core/frame/FrameLogic.h"

#include <glib-object.h>
#include <sigc++/trackable.h>

#include <functional>

namespace Gtk {
class Window;
}

namespace wayfend {

// Where help requests go: the context (the toolkit's resource help base plus the window's help
// id), the command, and the window the request came from.
using HelpRequestHandler = std::function<void(unsigned context, HelpCommand command, Gtk::Window& from)>;

// Answers F1 in every window of the program for as long as it lives (the main frame keeps one);
// a request still waiting when it goes is dropped.
class CHelpKey : public sigc::trackable {
public:
    explicit CHelpKey(HelpRequestHandler handler);
    ~CHelpKey();
    CHelpKey(const CHelpKey&) = delete;
    CHelpKey& operator=(const CHelpKey&) = delete;

private:
    static gboolean OnKeyPressEmission(GSignalInvocationHint*, guint count, const GValue* values, gpointer self);

    HelpRequestHandler m_handler;
    gulong m_hook = 0;
};

// The help id F1 in the window asks with; windows without one ask with 0.
void SetWindowHelpId(Gtk::Window& window, unsigned helpId);

}  // namespace wayfend
