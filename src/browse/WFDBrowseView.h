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

// What the browser view hands to the windows around it.
struct BrowseViewHooks {
    // Where the captured page goes (the administration's website dialog); nowhere when empty.
    std::function<void(const std::string& title, const std::string& url)> capture;
    // The page's status text changed: the status bar shows it.
    std::function<void(const std::string& text)> statusText;
    // Told of each refusal the user meets.
    RefusalListener refusal;
};

class CWFDBrowseView : public Gtk::Box, public CCommandTarget {
public:
    // The view goes by the state and browses in the context; its pages run in the web process of
    // `shareProcessOf` when one is given.
    CWFDBrowseView(CProgramState& state, CWebContext& context, CWFDBrowseDoc* document, BrowseViewHooks hooks,
        CWebBrowser2* shareProcessOf = nullptr);
    ~CWFDBrowseView() override;

    // The website that command 1025 opens: the one chosen in the sites tree.
    void SetPendingWebsite(std::string url) { m_strPendingUrl = std::move(url); }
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
    // The view is retired and its document goes before it: its page's titles set no caption.
    void DetachDocument() { m_pDocument = nullptr; }
    const std::string& PageTitle() const { return m_strPageTitle; }
    std::string AddressText() const { return m_editAddress.get_text(); }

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

    CProgramState& m_state;
    CWFDBrowseDoc* m_pDocument;
    BrowseViewHooks m_hooks;
    std::string m_strPendingUrl;
    // The status text handed to the status bar last.
    std::string m_strStatusText;
    // Whether the view began a wait cursor for a load, which it ends.
    bool m_bWaitCursorShown = false;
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
