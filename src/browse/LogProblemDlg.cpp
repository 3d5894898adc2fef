#include "browse/LogProblemDlg.h"

#include "browse/WFDBrowseView.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"
#include "toolkit/Utf8.h"

#include <gtkmm/box.h>
#include <gtkmm/buttonbox.h>

namespace wayfend {

namespace {

constexpr const char* kCaption = N_("Log an Error");
constexpr const char* kEntryWithNote = "\r\n*** User reported error, with note:\r\n";
constexpr const char* kEntryWithoutNote = "\r\n*** User reported error, without note.\r\n";

// The dialog's layout: 322 x 161 dialog units of an 8-point face, the note box 308 x 83.
constexpr int kMargin = 10;
constexpr int kSpacing = 8;
constexpr int kNoteWidth = 460;
constexpr int kNoteHeight = 135;
constexpr int kNoteInset = 3;

// The note as the log writes it: every line end CR LF.
std::string WithCrLf(const std::string& note)
{
    std::string text;
    for (std::size_t i = 0; i < note.size(); ++i) {
        if (note[i] == '\n' && (i == 0 || note[i - 1] != '\r'))
            text += '\r';
        text += note[i];
    }
    return text;
}

}  // namespace

std::string ProblemReportEntry(const std::string& url, const std::string& note)
{
    if (note.empty())
        return kEntryWithoutNote + url + "\r\n";
    return kEntryWithNote + url + "\r\n" + WithCrLf(note);
}

void OnLogProblem(CProgramState& state, CWFDBrowseView& view)
{
    if (state.debugLevel == 0)
        return;
    const std::string url = view.GuardedBrowser().Browser().GetLocationURL();
    CLogProblemDlg dialog(state, url, dynamic_cast<Gtk::Window*>(view.get_toplevel()));
    dialog.DoModal();
}

CLogProblemDlg::CLogProblemDlg(CProgramState& state, std::string url, Gtk::Window* owner)
    : m_state(state)
    , m_strUrl(std::move(url))
{
    set_title(ToDisplayText(_(kCaption)));
    set_modal(true);
    set_resizable(false);
    if (owner) {
        set_transient_for(*owner);
        set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    } else {
        set_position(Gtk::WIN_POS_CENTER);
    }

    Gtk::Box* content = get_content_area();
    content->set_spacing(kSpacing);
    content->set_margin_start(kMargin);
    content->set_margin_end(kMargin);
    content->set_margin_top(kMargin);
    content->set_margin_bottom(kMargin);
    for (Gtk::Label* label : {&m_intro, &m_prompt}) {
        label->set_xalign(0.0F);
        content->pack_start(*label, Gtk::PACK_SHRINK);
    }

    // Several lines with a border and a vertical scroll bar when needed; long lines wrap.
    m_editNote.set_name("1013");
    m_editNote.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    m_editNote.set_accepts_tab(false);
    m_editNote.set_left_margin(kNoteInset);
    m_editNote.set_right_margin(kNoteInset);
    m_noteScroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    m_noteScroller.set_shadow_type(Gtk::SHADOW_IN);
    m_noteScroller.set_size_request(kNoteWidth, kNoteHeight);
    m_noteScroller.add(m_editNote);
    content->pack_start(m_noteScroller, Gtk::PACK_EXPAND_WIDGET);
    LabelControl(m_prompt, m_editNote);

    Gtk::Button* ok = add_button(_("OK"), Gtk::RESPONSE_OK);
    ok->set_name("1");
    Gtk::Button* cancel = add_button(_("Cancel"), Gtk::RESPONSE_CANCEL);
    cancel->set_name("2");
    // Cancel is the default button, so that a stray Enter outside the note logs nothing; in the
    // note Enter starts a new line.
    set_default_response(Gtk::RESPONSE_CANCEL);
    if (auto* actions = dynamic_cast<Gtk::ButtonBox*>(ok->get_parent()))
        actions->set_layout(Gtk::BUTTONBOX_CENTER);

    show_all_children();
    signal_show().connect([this] { AssignMnemonics(*this); });
    m_editNote.grab_focus();
}

int CLogProblemDlg::DoModal()
{
    if (run() != Gtk::RESPONSE_OK)
        return Gtk::RESPONSE_CANCEL;
    OnOK();
    return Gtk::RESPONSE_OK;
}

void CLogProblemDlg::OnOK()
{
    ++m_state.userProblemReports;
    const std::string note = m_editNote.get_buffer()->get_text().raw();
    // Counted by its words: "User reported error" always counts once.
    if (m_state.log)
        m_state.log->Write(ProblemReportEntry(m_strUrl, note), LogCount::ByKeyword, LogBox::None);
    hide();
}

}  // namespace wayfend
