/*
 * Wraps one guarded browser control in a pane with an address row and turns the control's signals
 * into what the user sees around it. The constructor lays out the widgets, connects the signals
 * and then registers the commands, each with its action and mostly an enable rule. Typed
 * addresses, Home and the pending website go through m_guarded.Navigate, while Back, Refresh and
 * Stop act on the control itself. Signals flow the other way, into the address box, document
 * title, status hook and wait cursor. Address, title and status updates depend on the view being
 * mapped, so a hidden view does not overwrite what a visible one shows.
 */
#include "browse/WFDBrowseView.h"

#include "browse/LogProblemDlg.h"
#include "browse/PrintPreview.h"
#include "browse/WFDBrowseDoc.h"
#include "core/support/AsciiCase.h"
#include "core/support/CommandIds.h"
#include "core/support/PageTargets.h"
#include "core/support/Translation.h"
#include "toolkit/Accessibility.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Utf8.h"
#include "toolkit/WaitCursor.h"

#include <gtkmm/window.h>

namespace wayfend {

namespace {

constexpr int kMargin = 3;
constexpr int kGap = 6;
constexpr std::size_t kMaxCaptureUrlLength = 254;
constexpr auto kAddressMinimumShown = std::chrono::milliseconds(250);
constexpr const char* kMessageUrlTooLong = N_("This URL is too long. Try stepping up one page.");

}  // namespace

// The refusal listener is read from m_hooks, because the hooks parameter has been moved from by
// then. This relies on m_hooks being declared before m_guarded in the class, since members are
// built in declaration order.
CWFDBrowseView::CWFDBrowseView(CProgramState& state, CWebContext& context, CWFDBrowseDoc* document,
    BrowseViewHooks hooks, CWebBrowser2* shareProcessOf)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL)
    , m_state(state)
    , m_pDocument(document)
    , m_hooks(std::move(hooks))
    , m_guarded(state, context, m_hooks.refusal, shareProcessOf)
{
    m_addressRow.set_spacing(kGap);
    m_addressRow.set_margin_start(kMargin);
    m_addressRow.set_margin_end(kMargin);
    m_addressRow.set_margin_top(kMargin);
    m_addressRow.set_margin_bottom(kMargin);
    m_editAddress.set_hexpand(true);
    LabelControl(m_addressLabel, m_editAddress);
    m_addressRow.pack_start(m_addressLabel, Gtk::PACK_SHRINK);
    m_addressRow.pack_start(m_editAddress, Gtk::PACK_EXPAND_WIDGET);
    m_addressRow.pack_start(m_buttonGo, Gtk::PACK_SHRINK);
    m_addressRow.pack_start(m_buttonCapture, Gtk::PACK_SHRINK);
    m_addressRow.pack_start(m_buttonEditAddress, Gtk::PACK_SHRINK);
    pack_start(m_addressRow, Gtk::PACK_SHRINK);

    Gtk::Widget& page = m_guarded.Browser().FramedWidget();
    page.set_margin_end(kMargin);
    page.set_margin_bottom(kMargin);
    pack_start(page, Gtk::PACK_EXPAND_WIDGET);

    show_all_children();
    // The view is made anew at every change of administrator mode: a page's own window.print()
    // offers what the mode allows.
    m_guarded.Browser().SetPrintTargets(PrintTargetsNow(m_state));
    // Must come after show_all_children(), which would make the three administrator buttons
    // visible again for a user.
    UpdateAdminControls();
    SetupCallbacks();
    AddCommands();
}

CWFDBrowseView::~CWFDBrowseView()
{
    // An address may still be waiting for its turn, and its timer calls back into this view.
    m_addressTimer.disconnect();
    // A load cut short here reports no full progress any more, so the wait cursor it began has to
    // be ended now.
    if (m_bWaitCursorShown)
        DoWaitCursor(m_state, WaitCursorStep::End);
}

void CWFDBrowseView::SetupCallbacks()
{
    CWebBrowser2& b = m_guarded.Browser();
    m_guarded.AddressShown.connect(sigc::mem_fun(*this, &CWFDBrowseView::ShowAddress));
    b.TitleChange.connect(sigc::mem_fun(*this, &CWFDBrowseView::on_title_change));
    b.StatusTextChange.connect(sigc::mem_fun(*this, &CWFDBrowseView::on_status_text_change));
    b.ProgressChange.connect(sigc::mem_fun(*this, &CWFDBrowseView::on_progress_change));
    // The control announces these changes as they happen. The two flags keep the latest state for
    // the enable rules of Back and Forward in AddCommands.
    b.CommandStateChange.connect([this](BrowserCommand command, bool enabled) {
        (command == BrowserCommand::Back ? m_bCanGoBack : m_bCanGoForward) = enabled;
    });
    // Enter in the address box goes to its text (the box is read-only for users).
    m_editAddress.signal_activate().connect(sigc::mem_fun(*this, &CWFDBrowseView::OnGo));
    m_buttonGo.signal_clicked().connect(sigc::mem_fun(*this, &CWFDBrowseView::OnGo));
    m_buttonCapture.signal_clicked().connect(sigc::mem_fun(*this, &CWFDBrowseView::OnCapture));
    m_buttonEditAddress.signal_clicked().connect([this] { m_editAddress.grab_focus(); });
}

void CWFDBrowseView::AddCommands()
{
    // The lambdas below outlive this call. Since b is itself a reference, [&b] refers to the
    // control inside m_guarded and not to a local variable.
    CWebBrowser2& b = m_guarded.Browser();
    auto always = [](CCmdUI&) {};
    auto never = [](CCmdUI& ui) { ui.enabled = false; };
    auto printAllowed = [this](CCmdUI& ui) { ui.enabled = PrintingAllowed(m_state.settings); };
    AddCommand(cmd::kShowPendingUrl, [this] { ShowPendingWebsite(); });
    AddCommand(cmd::kHome, [this] { m_guarded.Navigate(m_state.homePage); }, always);
    AddCommand(cmd::kBack, [&b] { b.GoBack(); }, [this](CCmdUI& ui) { ui.enabled = m_bCanGoBack; });
    AddCommand(cmd::kForward, [&b] { b.GoForward(); }, [this](CCmdUI& ui) { ui.enabled = m_bCanGoForward; });
    AddCommand(cmd::kRefresh, [&b] { b.Refresh(); }, always);
    AddCommand(cmd::kStop, [&b] { b.Stop(); }, [&b](CCmdUI& ui) { ui.enabled = b.GetBusy(); });
    AddCommand(cmd::kFilePrint, [this] { Print(); }, printAllowed);
    AddCommand(cmd::kFilePrintPreview, [this] { PrintPreview(); }, printAllowed);
    AddCommand(cmd::kEditCopy, [this, &b] {
        // With the focus in the address box the box copies, even with nothing selected in it.
        if (AddressBoxHasFocus())
            m_editAddress.copy_clipboard();
        else
            b.ExecDocumentCommand("Copy");
    }, [this](CCmdUI& ui) { ui.enabled = CanCopy(); });
    AddCommand(cmd::kEditCut, [this] { m_editAddress.cut_clipboard(); },
        [this](CCmdUI& ui) { ui.enabled = CanCutOrClear(); });
    AddCommand(cmd::kEditClear, [this] { m_editAddress.delete_selection(); },
        [this](CCmdUI& ui) { ui.enabled = CanCutOrClear(); });
    AddCommand(cmd::kEditPaste, [this] { m_editAddress.paste_clipboard(); },
        [this](CCmdUI& ui) { ui.enabled = CanPasteOrUndo(); });
    // The address box keeps no undo history; the commands are there, with their enable rule.
    AddCommand(cmd::kEditUndo, [] {}, [this](CCmdUI& ui) { ui.enabled = CanPasteOrUndo(); });
    AddCommand(cmd::kEditRedo, [] {}, [this](CCmdUI& ui) { ui.enabled = CanPasteOrUndo(); });
    AddCommand(cmd::kLogProblem, [this] { OnLogProblem(m_state, *this); }, always);
    // There is no action here; the rule keeps the command disabled while this view answers it.
    AddCommand(cmd::kFileOpen, nullptr, never);
}

void CWFDBrowseView::on_grab_focus()
{
    m_guarded.Browser().Widget().grab_focus();
}

void CWFDBrowseView::ShowPendingWebsite()
{
    // The user chose a website: windows the page before opened must not replace it when they
    // finish later. (Command 1025 is posted, so no catcher's own event is running.)
    m_guarded.Catchers().DestroyAllCatchers();
    UpdateAdminControls();
    ShowAddress(m_strPendingUrl);
    // An empty pending URL still empties the address box of a visible view, but the page stays as
    // it is. The pending URL is not cleared, so giving the command again opens the same website
    // again.
    if (!m_strPendingUrl.empty()) {
        // The guard has to know that the user chose this website before the navigation begins, so
        // the order of these two calls matters.
        m_guarded.Guard().StartUserNavigation();
        m_guarded.Navigate(m_strPendingUrl);
    }
}

void CWFDBrowseView::ResetToBlank()
{
    if (m_editAddress.get_text().raw() == kAboutBlank)
        return;
    m_strPageTitle.clear();
    m_editAddress.set_text("");
    // A control that never showed a page is blank already; loading the blank page would start
    // a web process for nothing (the tree's root is selected at every start).
    if (!m_guarded.Browser().HasContent())
        return;
    // Ends a load still under way before the blank page is asked for.
    m_guarded.Browser().Stop();
    m_guarded.Navigate(std::string(kAboutBlank));
}

void CWFDBrowseView::UpdateAdminControls()
{
    const bool admin = m_state.adminMode;
    m_buttonGo.set_visible(admin);
    m_buttonGo.set_sensitive(admin);
    m_buttonCapture.set_visible(admin);
    m_buttonCapture.set_sensitive(admin);
    m_buttonEditAddress.set_visible(admin);
    m_editAddress.set_editable(admin);
}

void CWFDBrowseView::ShowAddress(const std::string& url)
{
    // An address that arrives while the view is hidden is dropped, not kept for later.
    if (!get_mapped())
        return;
    auto now = std::chrono::steady_clock::now();
    auto due = m_lastAddressShown + kAddressMinimumShown;
    // Both conditions are needed: with a timer still pending, even an address that comes after the
    // due time must wait, or the timer would later put an older address over it.
    if (now >= due && !m_addressTimer.connected()) {
        m_editAddress.set_text(ToDisplayText(url));
        m_lastAddressShown = now;
        return;
    }
    // The address on screen has not had its time yet: the newest one waits for its turn.
    m_strWaitingAddress = url;
    // One timer serves all the addresses that arrive meanwhile. If A is shown at 0 ms and B comes
    // at 100 ms, a timer of 150 ms starts; if C comes at 180 ms it only replaces B as the waiting
    // text, and at 250 ms C appears. B is never shown.
    if (!m_addressTimer.connected()) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        m_addressTimer = Glib::signal_timeout().connect(sigc::mem_fun(*this, &CWFDBrowseView::on_address_shown_timer),
            static_cast<unsigned>(wait > 0 ? wait : 0));
    }
}

bool CWFDBrowseView::on_address_shown_timer()
{
    m_editAddress.set_text(ToDisplayText(m_strWaitingAddress));
    m_lastAddressShown = std::chrono::steady_clock::now();
    // Returning false makes the timeout fire once and disconnects it, which lets ShowAddress show
    // directly or start a new timer.
    return false;
}

void CWFDBrowseView::OnGo()
{
    std::string text = m_editAddress.get_text();
    if (!text.empty())
        m_guarded.Navigate(text);
}

void CWFDBrowseView::OnCapture()
{
    CWebBrowser2& b = m_guarded.Browser();
    std::string url = b.GetLocationURL();
    std::string title = b.GetLocationName();
    // A name containing "http" is taken for an address standing in for a title, so the last title
    // that on_title_change kept is used instead. That one may be empty.
    if (title.find("http") != std::string::npos)
        title = m_strPageTitle;
    // The length is counted in bytes: 254 still passes, 255 is turned down with a message and the
    // capture hook is not called.
    if (url.size() > kMaxCaptureUrlLength) {
        ShowMessageBox(m_state.displayName, kMessageUrlTooLong);
        return;
    }
    if (m_hooks.capture)
        m_hooks.capture(title, url);
}

void CWFDBrowseView::Print()
{
    // The cast gives null when the view is not inside a window.
    PrintPage(m_state, m_guarded.Browser(), dynamic_cast<Gtk::Window*>(get_toplevel()));
}

void CWFDBrowseView::PrintPreview()
{
    ShowPrintPreview(m_state, m_guarded.Browser());
}

bool CWFDBrowseView::AddressBoxHasFocus() const
{
    auto* window = dynamic_cast<const Gtk::Window*>(get_toplevel());
    return window && window->get_focus() == &m_editAddress;
}

bool CWFDBrowseView::IsEditWithSelection() const
{
    if (!AddressBoxHasFocus())
        return false;
    int start = 0, end = 0;
    // A bare caret has start equal to end and does not count as a selection.
    return const_cast<Gtk::Entry&>(m_editAddress).get_selection_bounds(start, end) && start != end;
}

bool CWFDBrowseView::CanCopy() const
{
    // The box's selection counts only while the box has the focus; without one, the page's engine
    // says whether there is something to copy.
    return IsEditWithSelection() || const_cast<CGuardedBrowser&>(m_guarded).Browser().IsDocumentCommandEnabled("Copy");
}

bool CWFDBrowseView::CanCutOrClear() const
{
    return IsEditWithSelection();
}

bool CWFDBrowseView::CanPasteOrUndo() const
{
    return IsEditWithSelection();
}

void CWFDBrowseView::on_title_change(const std::string& title)
{
    // Cleared first, so that a hidden view, or one whose document is detached, keeps no title of
    // an earlier page for OnCapture to fall back on.
    m_strPageTitle.clear();
    ShowAddress(m_guarded.Browser().GetLocationURL());
    if (!m_pDocument)
        return;
    if (get_mapped()) {
        m_strPageTitle = title;
        m_pDocument->SetTitle(title);
    } else {
        m_pDocument->SetTitle("");
    }
}

void CWFDBrowseView::on_status_text_change(const std::string& text)
{
    // Text that differs from the last one only in upper and lower case counts as unchanged and is
    // not passed on.
    if (!get_mapped() || EqualsIgnoreCase(text, m_strStatusText))
        return;
    m_strStatusText = text;
    if (m_hooks.statusText)
        m_hooks.statusText(text);
}

void CWFDBrowseView::on_progress_change(long progress, long progressMax)
{
    // The flag pairs each Begin with one End, however often a value is reported: 0 of 100 twice
    // and then 100 of 100 begins once and ends once.
    if (progress == 0 && !m_bWaitCursorShown) {
        DoWaitCursor(m_state, WaitCursorStep::Begin);
        m_bWaitCursorShown = true;
    }
    // Requiring progress above 0 keeps a report of 0 of 0 from ending the cursor that the same
    // report has just begun.
    if (progress == progressMax && progress > 0 && m_bWaitCursorShown) {
        DoWaitCursor(m_state, WaitCursorStep::End);
        m_bWaitCursorShown = false;
    }
}

}  // namespace wayfend
