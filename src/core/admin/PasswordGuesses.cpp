/*
 * Turns a row of wrong passwords into a time before which the next try is not due, and words the
 * time left. Refused raises the count and sets that time, WaitLeft compares it with the time the
 * caller gives, and Accepted clears both.
 */
#include "core/admin/PasswordGuesses.h"

#include "core/support/Translation.h"

#include <glib.h>

#include <algorithm>
#include <charconv>

namespace wayfend {

std::chrono::milliseconds WaitAfterWrongPasswords(int inARow, std::chrono::milliseconds longest)
{
    const int waited = inARow - kWrongPasswordsWithoutWait;
    if (waited <= 0)
        return std::chrono::milliseconds{0};
    std::chrono::milliseconds wait = kFirstPasswordWait;
    // With a longest wait of 60000, the third wrong password gives 2000, the fourth 4000 and the
    // eighth 64000, which is cut to 60000. Stopping at the longest wait also keeps a long row from
    // overflowing.
    for (int i = 1; i < waited && wait < longest; ++i)
        wait *= 2;
    return std::min(wait, longest);
}

std::chrono::milliseconds LongestPasswordWait(std::optional<std::string_view> asked)
{
    if (!asked || asked->empty())
        return kLongestPasswordWait;
    long long value = 0;
    const char* end = asked->data() + asked->size();
    const auto [stop, error] = std::from_chars(asked->data(), end, value);
    // The whole text must be the number, so "500ms" or a leading space keeps the usual wait; "0"
    // is taken and removes the waits.
    if (error != std::errc{} || stop != end || value < 0 || value >= kLongestPasswordWait.count())
        return kLongestPasswordWait;
    return std::chrono::milliseconds{value};
}

std::string PasswordWaitText(std::chrono::milliseconds left)
{
    // 2001 ms gives 3 seconds, and the lower bound of 1 keeps the text from saying 0.
    const long long seconds = std::max<long long>(1, (left.count() + 999) / 1000);
    g_autofree gchar* text = g_strdup_printf(ngettext("Wrong password. You can try again in %lld second.",
                                                      "Wrong password. You can try again in %lld seconds.",
                                                      static_cast<unsigned long>(seconds)),
        seconds);
    return text;
}

CPasswordGuesses::CPasswordGuesses(std::chrono::milliseconds longestWait)
    : m_longestWait(longestWait)
{
}

std::chrono::milliseconds CPasswordGuesses::Refused(Clock::time_point now)
{
    if (m_nInARow < 1000)  // far beyond the longest wait; the count never overflows
        ++m_nInARow;
    const std::chrono::milliseconds wait = WaitAfterWrongPasswords(m_nInARow, m_longestWait);
    m_nextTry = now + wait;
    return wait;
}

void CPasswordGuesses::Accepted()
{
    m_nInARow = 0;
    m_nextTry = {};
}

std::chrono::milliseconds CPasswordGuesses::WaitLeft(Clock::time_point now) const
{
    if (now >= m_nextTry)
        return std::chrono::milliseconds{0};
    // Rounding up keeps a remainder below one millisecond from reading as zero, which would mean
    // that the try may be taken.
    return std::chrono::ceil<std::chrono::milliseconds>(m_nextTry - now);
}

std::chrono::milliseconds LongestAdminPasswordWait()
{
    const char* asked = g_getenv(kPasswordWaitVariable);
    return LongestPasswordWait(asked ? std::optional<std::string_view>(asked) : std::nullopt);
}

}  // namespace wayfend
