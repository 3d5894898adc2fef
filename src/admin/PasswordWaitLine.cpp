/*
 * Shows a countdown while the next password try must wait. Refresh starts a timer whose ticks call
 * Update, which reads the remaining time afresh, until none is left.
 */
#include "admin/PasswordWaitLine.h"

#include "admin/DialogLayout.h"
#include "core/admin/PasswordGuesses.h"

#include <glibmm/main.h>

namespace wayfend {

namespace {
// Often enough that the seconds shown never lag by more than a quarter of one.
constexpr unsigned kTickMilliseconds = 250;
}  // namespace

CPasswordWaitLine::CPasswordWaitLine(const CPasswordGuesses& guesses, std::function<void()> onChange)
    : m_guesses(guesses)
    , m_onChange(std::move(onChange))
{
    set_name("wait");
    SetUpLabel(*this);
    // Keeps a dialog's show_all_children from showing the line when there is no wait.
    set_no_show_all(true);
}

CPasswordWaitLine::~CPasswordWaitLine()
{
    m_tick.disconnect();
}

void CPasswordWaitLine::Refresh()
{
    Update();
    // The connected() test keeps a repeated Refresh from starting a second timer.
    if (m_bWaiting && !m_tick.connected())
        m_tick = Glib::signal_timeout().connect(sigc::mem_fun(*this, &CPasswordWaitLine::on_tick), kTickMilliseconds);
    else if (!m_bWaiting)
        m_tick.disconnect();
}

void CPasswordWaitLine::Update()
{
    const std::chrono::milliseconds left = m_guesses.WaitLeft(CPasswordGuesses::Clock::now());
    const bool waiting = left.count() > 0;
    if (waiting) {
        set_text(PasswordWaitText(left));
        show();
    } else {
        hide();
    }
    // The flag is set before the callback runs, so Waiting() already gives the new answer there.
    if (waiting != m_bWaiting) {
        m_bWaiting = waiting;
        if (m_onChange)
            m_onChange();
    }
}

bool CPasswordWaitLine::on_tick()
{
    Update();
    return m_bWaiting;  // the tick ends with the wait
}

}  // namespace wayfend
