// The current time in UTC and the text forms the log gives it.
//
// Times are never converted to local time, and the names of days and months are English
// whatever the user's locale, so a log reads the same on every machine.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace wayfend {

// A moment in UTC, to the second.
using UtcTime = std::chrono::sys_seconds;

// Something that tells the time: the system clock in the program, a fixed time in tests.
using UtcClock = std::function<UtcTime()>;

// The system clock, which runs in UTC.
UtcTime GetCurrentUtcTime();

// "%Y%m%d_%H%M%S": 20090302_140509, the time stamp of a log file's name.
std::string FormatUtcTimeStamp(UtcTime time);

// "%A, %B %d, %Y  %H:%M:%S (UTC)": Monday, March 02, 2009  14:05:09 (UTC).
std::string FormatUtcLongTime(UtcTime time);

}  // namespace wayfend
