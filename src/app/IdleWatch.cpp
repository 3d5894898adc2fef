#include "app/IdleWatch.h"

#include "core/settings/AppSettings.h"
#include "engine/WebContext.h"
#include "frame/HelpWindow.h"
#include "frame/IdleNotice.h"
#include "frame/ModeIndicator.h"
#include "toolkit/DesktopHelpers.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <string_view>

namespace wayfend {

namespace {

constexpr unsigned kTickMs = 250;

// Input by the person at the machine. Pointer crossings are left out: a window that appears
// under a resting pointer (the notice itself) makes one.
bool IsInput(const GdkEvent* event)
{
    if (event->any.send_event)
        return false;
    switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
        return true;
    default:
        return false;
    }
}

// Closes the menus that are open (the menu bar's, a context menu).
void CloseOpenMenus()
{
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
        if (child && GTK_IS_MENU(child) && gtk_widget_get_visible(child))
            gtk_menu_shell_cancel(GTK_MENU_SHELL(child));
    }
}

}  // namespace

CIdleWatch::CIdleWatch(Gtk::Window& mainWindow, const CAppSettings& settings, CWebContext& webContext,
    CProgramHelp& help, std::function<void()> startAfresh)
    : m_mainWindow(mainWindow)
    , m_settings(settings)
    , m_webContext(webContext)
    , m_help(help)
    , m_startAfresh(std::move(startAfresh))
    , m_pNotice(std::make_unique<CIdleNotice>(mainWindow))
    , m_lastInput(g_get_monotonic_time())
{
    // Every event of every window of the program passes here first: input anywhere counts.
    gdk_event_handler_set(&CIdleWatch::OnEvent, this, nullptr);
    m_tick = Glib::signal_timeout().connect(sigc::mem_fun(*this, &CIdleWatch::on_tick), kTickMs);
}

CIdleWatch::~CIdleWatch()
{
    m_tick.disconnect();
    // The toolkit's own handler again; it takes no data, so a function of GDK's shape passes it on.
    gdk_event_handler_set(+[](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
}

void CIdleWatch::OnEvent(GdkEvent* event, gpointer self)
{
    if (IsInput(event))
        static_cast<CIdleWatch*>(self)->OnInput();
    gtk_main_do_event(event);
}

void CIdleWatch::OnInput()
{
    m_lastInput = g_get_monotonic_time();
    m_bFresh = false;
    if (m_pNotice->get_visible())
        m_pNotice->hide();
}

std::optional<IdleResetTimes> CIdleWatch::Times() const
{
    const char* lower = g_getenv(kIdleResetSecondsVariable);
    return IdleResetTimesFor(m_settings.idleResetMinutes,
        lower ? std::optional<std::string_view>(lower) : std::nullopt);
}

bool CIdleWatch::on_tick()
{
    std::optional<IdleResetTimes> times = Times();
    if (!times || m_bFresh) {
        if (m_pNotice->get_visible())
            m_pNotice->hide();
        return true;
    }
    const auto idle = std::chrono::microseconds(g_get_monotonic_time() - m_lastInput);
    const IdleStatus status = IdleStatusAfter(std::chrono::duration_cast<std::chrono::milliseconds>(idle), *times);
    switch (status.phase) {
    case IdlePhase::Active:
        if (m_pNotice->get_visible())
            m_pNotice->hide();
        break;
    case IdlePhase::Notice:
        m_pNotice->ShowSecondsLeft(status.secondsLeft);
        break;
    case IdlePhase::Reset:
        Reset();
        break;
    }
    return true;
}

bool CIdleWatch::IsKeptWindow(GtkWindow* window) const
{
    const char* title = gtk_window_get_title(window);
    return window == m_mainWindow.gobj() || window == m_pNotice->gobj()
        || (title && std::string_view(title) == kModeIndicatorTitle);
}

void CIdleWatch::Reset()
{
    m_pNotice->hide();
    m_bFresh = true;
    m_lastInput = g_get_monotonic_time();
    std::fprintf(stderr, "wayfend: starting afresh after %d minutes without input\n", m_settings.idleResetMinutes);
    // The dialogs' own loops return first: the rest runs once the program is back in its main
    // loop, so no dialog goes on to act on what the reset has changed.
    CloseOpenMenus();
    CloseOwnWindowsExcept([this](GtkWindow* window) { return IsKeptWindow(window); });
    Glib::signal_idle().connect_once([this] { StartAfresh(); });
}

void CIdleWatch::StartAfresh()
{
    // Whatever a closing dialog showed on its way out goes too.
    CloseOwnWindowsExcept([this](GtkWindow* window) { return IsKeptWindow(window); });
    m_help.DiscardHelpWindow();
    // The views made from now on browse in a new session: cookies, storage, caches, the HSTS
    // store and credentials of the last visitor stay behind in the old one, which goes with
    // the last of the old views.
    m_webContext.Renew();
    if (m_startAfresh)
        m_startAfresh();
}

}  // namespace wayfend
