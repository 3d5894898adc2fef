// CLogProblemDlg (dialog 144, "Log an Error"): in debug mode a tester marks the page on screen
// as faulty. OK writes the page's address and an optional note into the log, where the
// programmer finds them; Cancel, the default button, writes nothing.
#pragma once

#include "core/state/ProgramState.h"

#include <gtkmm/dialog.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <libintl.h>

#include <string>

namespace wayfend {

class CWFDBrowseView;

// Command 32786 ("Log Problem") of the browser view: nothing outside the state's debug mode;
// otherwise the dialog for the control's address (about:blank for the blank page, empty when
// there is no page).
void OnLogProblem(CProgramState& state, CWFDBrowseView& view);

// The log entry of a report: the address, then the note on lines of its own when there is one.
// The note's line ends become CR LF, as every line end of the log is.
std::string ProblemReportEntry(const std::string& url, const std::string& note);

class CLogProblemDlg : public Gtk::Dialog {
public:
    // The dialog belongs to the owner's window when there is one. A report counts in the state
    // and goes to its log.
    CLogProblemDlg(CProgramState& state, std::string url, Gtk::Window* owner = nullptr);

    int DoModal();

private:
    void OnOK();

    Gtk::Label m_intro{gettext("If you click OK, error information about this website will be saved for the programmer.")};
    Gtk::Label m_prompt{gettext("A note is not required, but if you want to, you may write a note here:")};
    Gtk::ScrolledWindow m_noteScroller;
    Gtk::TextView m_editNote;  // 1013: Enter starts a new line
    CProgramState& m_state;
    std::string m_strUrl;
};

}  // namespace wayfend
