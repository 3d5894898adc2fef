// CWFDBrowseView: the right-pane view that shows a website. An address row (read-only for
// users; Go, Capture and Edit Address for the administrator) above the guarded browser
// control; it answers the browse, print and edit commands and keeps the address box, the
// caption and the status bar in step with the control.
#pragma once

#include "browse/GuardedBrowser.h"
#include "toolkit/Commands.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <libintl.h>

#include <chrono>
#include <functional>
#include <string>

namespace wayfend {

class CWFDBrowseDoc;

class CWFDBrowseView : public Gtk::Box, public CCommandTarget {
public:
    // The view browses in the context; its pages run in the web process of `shareProcessOf` when
    // one is given.
    CWFDBrowseView(CWFDBrowseDoc* document, CWebContext& context, CWebBrowser2* shareProcessOf = nullptr);
    ~CWFDBrowseView() override;

    // Command 1025 comes here: the admin controls, the pending website's address, and the
    // navigation to it.
    void ShowPendingWebsite();
    // Blanks the view unless it already shows the blank page.
    void ResetToBlank();
    // Shows the administrator's controls in administrator mode only.
    void UpdateAdminControls();
    // Shows the URL in the address box when the view is visible. Each address stays at least
    // 250 ms before a later one replaces it; nobody waits for it.
    void ShowAddress(const std::string& url);

    CGuardedBrowser& GuardedBrowser() { return m_guarded; }
    CWFDBrowseDoc* Document() { return m_pDocument; }
    const std::string& PageTitle() const { return m_strPageTitle; }
    std::string AddressText() const { return m_editAddress.get_text(); }

    // Where the captured page goes (the administration's website dialog); nothing until set.
    using CaptureHook = std::function<void(const std::string& title, const std::string& url)>;
    static void SetCaptureHook(CaptureHook hook);
    // Where a problem report goes (the problem report dialog); nothing until set.
    using ProblemReportHook = std::function<void(CWFDBrowseView& view)>;
    static void SetProblemReportHook(ProblemReportHook hook);

protected:
    // The view's focus is its page's: the view itself takes none.
    void on_grab_focus() override;

private:
    void SetupCallbacks();
    void AddCommands();
    void OnGo();
    void OnCapture();
    void Print();
    void PrintPreview();
    bool AddressBoxHasFocus() const;
    bool IsEditWithSelection() const;
    bool CanCopy() const;
    bool CanCutOrClear() const;
    bool CanPasteOrUndo() const;
    void on_title_change(const std::string& title);
    void on_status_text_change(const std::string& text);
    void on_progress_change(long progress, long progressMax);
    bool on_address_shown_timer();

    CWFDBrowseDoc* m_pDocument;
    Gtk::Box m_addressRow{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Label m_addressLabel{gettext("Address:")};
    Gtk::Entry m_editAddress;
    Gtk::Button m_buttonGo{gettext("Go")};
    Gtk::Button m_buttonCapture{gettext("Capture")};
    Gtk::Button m_buttonEditAddress{gettext("Edit Address")};
    CGuardedBrowser m_guarded;
    bool m_bCanGoForward = false;
    bool m_bCanGoBack = false;
    std::string m_strPageTitle;

    // The address shown last and when, and the one waiting for its turn.
    std::chrono::steady_clock::time_point m_lastAddressShown{};
    std::string m_strWaitingAddress;
    sigc::connection m_addressTimer;
};

}  // namespace wayfend
