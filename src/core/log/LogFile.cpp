#include "core/log/LogFile.h"

#include "core/support/AsciiCase.h"
#include "core/support/FileUtils.h"

#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace wayfend {


namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Words that make an entry count although it was not marked to count.
constexpr std::string_view kCountedWords[] = {"error", "timeout"};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

void WriteAll(std::FILE* file, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), file);
}

}  // namespace

CLogFile::CLogFile(std::string_view folder, std::string_view prefix, int level, UtcClock clock, LogBoxShower shower)
    : m_nLevel(level), m_strPrefix(prefix), m_clock(std::move(clock)), m_showBox(std::move(shower))
{
    if (!IsOn())
        return;
    m_startTime = m_clock();
    m_strTimeStamp = FormatUtcTimeStamp(m_startTime);
    m_strFilePath = std::string(folder) + kPathSeparator + m_strPrefix + "_" + m_strTimeStamp + ".log";
    CreateFile();
}

void CLogFile::CreateFile()
{
    // A file of the same name, from a run opened in the same second, is replaced.
    FilePtr file(std::fopen(m_strFilePath.c_str(), "wb"));
    if (!file)
        return;
    std::string head = m_strPrefix + " Log initiated " + FormatUtcLongTime(m_startTime);
    head += kLineEnd;
    head += kLineEnd;
    WriteAll(file.get(), head);
    m_bFileCreated = true;
}

void CLogFile::Write(std::string_view text, LogCount count, LogBox box)
{
    if (!IsOn())
        return;
    if (m_bFileCreated && !text.empty()) {
        Append(text);
        // A failed append is dropped, but the entry still counts: the run was noteworthy.
        m_nCountedEntries += CountOf(text, count);
    }
    if (box == LogBox::Show && m_showBox)
        m_showBox(std::string(text));
}

void CLogFile::Append(std::string_view text) const
{
    // Each entry opens and closes the file, so it is on disk when Write returns.
    FilePtr file(std::fopen(m_strFilePath.c_str(), "ab"));
    if (!file)
        return;
    WriteAll(file.get(), text);
    WriteAll(file.get(), kLineEnd);
}

int CLogFile::CountOf(std::string_view text, LogCount count) const
{
    if (count == LogCount::Always)
        return 1;
    const std::string lower = ToLowerAscii(text);
    int found = 0;
    for (std::string_view word : kCountedWords) {
        if (lower.find(word) != std::string::npos)
            ++found;
    }
    return found;
}

void CLogFile::Close(DeleteWhenEmpty whenEmpty, DeleteInAnyCase inAnyCase)
{
    if (!IsOn())
        return;
    if (inAnyCase == DeleteInAnyCase::Yes || (m_nCountedEntries == 0 && whenEmpty == DeleteWhenEmpty::Yes)) {
        DeleteFile();
        return;
    }
    std::string closing;
    closing += kLineEnd;
    closing += "Log terminated " + FormatUtcLongTime(m_clock());
    closing += kLineEnd;
    closing += kLineEnd;
    Write(closing, LogCount::ByKeyword, LogBox::None);
}

void CLogFile::DeleteFile() const
{
    // Only the file this log made is removed; a missing file is no error.
    if (m_bFileCreated)
        ::unlink(m_strFilePath.c_str());
}

}  // namespace wayfend
