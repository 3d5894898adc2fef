// Wrong administrator passwords in a row, and the wait they impose on the next try. Two wrong
// passwords cost nothing; from the third in a row on, the next try is taken only after a wait
// that doubles each time (2, 4, 8 ... seconds, at most a minute), so that guessing at a kiosk
// is slow while a mistyped password is not. A right password ends the row. The wait is a time
// to come, never a pause: the windows go on working and say how long is left.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// Wrong passwords in a row that are free of any wait.
inline constexpr int kWrongPasswordsWithoutWait = 2;
inline constexpr std::chrono::milliseconds kFirstPasswordWait{2000};
inline constexpr std::chrono::milliseconds kLongestPasswordWait{60000};
// The longest wait in milliseconds, for tests: it can shorten the waits, never lengthen them.
inline constexpr const char* kPasswordWaitVariable = "WAYFEND_PASSWORD_WAIT_MS";

// The wait before the next try after `inARow` wrong passwords in a row, no wait longer than
// `longest`.
std::chrono::milliseconds WaitAfterWrongPasswords(int inARow, std::chrono::milliseconds longest);

// The longest wait a value of kPasswordWaitVariable asks for: a whole number of milliseconds
// below the usual longest wait; anything else (none, not a number, a longer wait) keeps it.
std::chrono::milliseconds LongestPasswordWait(std::optional<std::string_view> asked);

// "Wrong password. You can try again in 3 seconds." for the time left, in whole seconds
// rounded up.
std::string PasswordWaitText(std::chrono::milliseconds left);

class CPasswordGuesses {
public:
    using Clock = std::chrono::steady_clock;

    explicit CPasswordGuesses(std::chrono::milliseconds longestWait = kLongestPasswordWait);

    // A wrong password: one more in the row; the wait it imposes on the next try.
    std::chrono::milliseconds Refused(Clock::time_point now);
    // A right password ends the row and any wait.
    void Accepted();
    // How long the next try must still wait; zero when it may be taken.
    std::chrono::milliseconds WaitLeft(Clock::time_point now) const;
    int InARow() const { return m_nInARow; }

private:
    std::chrono::milliseconds m_longestWait;
    int m_nInARow = 0;
    Clock::time_point m_nextTry{};
};

// The longest wait of the program's count of wrong administrator passwords, which every dialog
// that asks for the password shares: the usual one, or the shorter one kPasswordWaitVariable
// asks for.
std::chrono::milliseconds LongestAdminPasswordWait();

}  // namespace wayfend
