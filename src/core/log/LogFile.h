// The log: a diagnostic record of one run, kept only in debug mode.
//
// One file per run in the log folder, named after the prefix and the UTC time it was opened.
// Entries are appended and on disk as soon as they are written. Some entries are counted (those
// marked so, and those that mention an error or a timeout); a run that counted nothing leaves
// no file behind.
#pragma once

#include "core/support/Time.h"

#include <functional>
#include <string>
#include <string_view>

namespace wayfend {

// Counting of an entry: always, or only when its text mentions "error" or "timeout".
enum class LogCount { ByKeyword, Always };
// Whether the entry is also shown to the user in a message box.
enum class LogBox { None, Show };
// What Close does with a file in which nothing was counted, and whether it goes in any case.
enum class DeleteWhenEmpty { No, Yes };
enum class DeleteInAnyCase { No, Yes };

// The message box that shows an entry. The core shows no windows: whoever opens the log hands
// it the toolkit's box; without one, requested boxes are not shown.
using LogBoxShower = std::function<void(const std::string& text)>;

class CLogFile {
public:
    // Opens the log: creates the file with its first line when the level is above 0. The clock
    // tells the opening and closing times; the shower shows the entries written with a box.
    CLogFile(std::string_view folder, std::string_view prefix, int level, UtcClock clock = GetCurrentUtcTime,
        LogBoxShower shower = {});
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    void Write(std::string_view text, LogCount count, LogBox box);
    void Close(DeleteWhenEmpty whenEmpty, DeleteInAnyCase inAnyCase);

    bool IsOn() const { return m_nLevel > 0; }
    bool FileCreated() const { return m_bFileCreated; }
    const std::string& FilePath() const { return m_strFilePath; }
    int CountedEntries() const { return m_nCountedEntries; }

private:
    void CreateFile();
    void Append(std::string_view text) const;
    int CountOf(std::string_view text, LogCount count) const;
    void DeleteFile() const;

    int m_nLevel = 0;
    bool m_bFileCreated = false;
    std::string m_strFilePath;
    int m_nCountedEntries = 0;
    UtcTime m_startTime{};
    std::string m_strTimeStamp;
    std::string m_strPrefix;
    UtcClock m_clock;
    LogBoxShower m_showBox;
};

}  // namespace wayfend
