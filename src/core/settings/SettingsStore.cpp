#include "core/settings/SettingsStore.h"

#include "core/settings/Scrambler.h"
#include "core/support/AsciiCase.h"
#include "core/support/FileUtils.h"
#include "core/support/Translation.h"

#include <glib.h>

#include <climits>

namespace wayfend {

std::string CSettingsStore::MakeKey(std::string_view section, std::string_view key)
{
    std::string composite;
    composite.reserve(section.size() + 1 + key.size());
    composite.append(section).append("_").append(key);
    LowerAsciiInPlace(composite);
    return composite;
}

void CSettingsStore::Clear()
{
    m_table.clear();
    m_bLoaded = false;
    m_nLineCount = 0;
    m_bScrambled = false;
}

int CSettingsStore::Load(const std::string& path)
{
    Clear();
    m_strReadProblem.clear();
    m_stamp = FileStamp();
    if (path.empty())
        return 0;
    m_strFilePath = path;
    // What an interrupted save left beside the file goes as the file is read.
    TakeIn(ReadRegularFile(path));
    return m_bLoaded ? 1 : 0;
}

void CSettingsStore::TakeIn(const FileRead& read)
{
    Clear();
    if (!read.bytes) {
        m_strReadProblem = read.error;
        return;
    }
    m_stamp = read.stamp;
    if (read.bytes->empty())
        return;
    m_bScrambled = true;
    std::string text = *read.bytes;
    UnscrambleText(text);
    // A cut file is unreadable, never a shorter table: a write would drop what was cut off.
    if (!EndsWithLineEnd(text)) {
        m_strReadProblem = kFileEndsInsideALine;
        return;
    }
    ForEachLine(text, [this](std::string_view line) { ParseLine(line); });
    m_bLoaded = m_nLineCount > 0;
}

int CSettingsStore::ParseLine(std::string_view line)
{
    const std::size_t n = line.size();
    if (n == 0 || n >= kMaxSettingLine)
        return 0;
    std::size_t t = line.find('\t');
    if (t == std::string_view::npos)
        t = n;
    if (t == 0)
        return 0;
    std::size_t e = line.find_first_of("\r\n");
    if (e == std::string_view::npos)
        e = n;

    SettingRecord record;
    record.section = CopyField(line.substr(0, t), kSettingNameSize);

    std::size_t t2 = e;
    if (t + 1 < e) {
        std::string_view rest = line.substr(t + 1, e - (t + 1));
        std::size_t tab = rest.find('\t');
        record.key = CopyField(rest.substr(0, tab), kSettingNameSize);
        if (tab != std::string_view::npos)
            t2 = t + 1 + tab;
    }
    if (t2 + 1 < e) {
        std::string_view rest = line.substr(t2 + 1, e - (t2 + 1));
        std::string_view value = rest.substr(0, rest.find_first_of("\t\r\n"));
        if (value == "X" || value == "x")
            value = {};
        record.value = CopyField(value, kSettingValueSize);
    }
    TrimTrailingSpaces(record.section);
    TrimTrailingSpaces(record.key);
    TrimTrailingSpaces(record.value);
    if (record.section.empty() || record.key.empty())
        return 0;

    ++m_nLineCount;
    record.sequence = m_nLineCount;
    Insert(std::move(record));
    return 1;
}

void CSettingsStore::Insert(SettingRecord record)
{
    if (record.sequence == 0)
        record.sequence = static_cast<int>(m_table.size()) + 1;
    std::string composite = MakeKey(record.section, record.key);
    m_table.try_emplace(std::move(composite), std::move(record));
}

int CSettingsStore::Get(std::string_view section, std::string_view key,
    std::optional<std::string_view> defaultValue, SettingRecord& record) const
{
    auto it = m_table.find(MakeKey(section, key));
    if (it != m_table.end()) {
        record = it->second;
        return record.sequence;
    }
    record = SettingRecord{};
    if (defaultValue)
        record.value.assign(*defaultValue);
    return -1;
}

int CSettingsStore::Put(SettingRecord record)
{
    if (!m_bLoaded) {
        m_saveProblem = {SaveFailure::Other, _("the file held no valid setting when it was read")};
        return 0;
    }
    m_saveProblem = SaveProblem();
    {
        CFileChange change(m_strFilePath);
        if (!change.Ready()) {
            m_saveProblem = SaveProblemOf(change.Errno());
            return 0;
        }
        // The edit goes into the file as it is now. When another program changed it since it
        // was read, its table is taken in first, so that program's edits stay.
        CSettingsStore target;
        const CSettingsStore* base = this;
        if (change.Current().stamp != m_stamp) {
            target.TakeIn(change.Current());
            if (!target.m_bLoaded) {
                m_saveProblem = {SaveFailure::FileChanged,
                    !change.Current().bytes    ? std::string(_("the file is gone"))
                        : !target.m_strReadProblem.empty() ? target.m_strReadProblem
                                                          : std::string(_("the file holds no valid setting any more"))};
                return 0;
            }
            base = &target;
        }
        CSettingsStore written;
        written.m_table = base->m_table;
        written.m_table.erase(MakeKey(record.section, record.key));
        written.Insert(std::move(record));
        if (!change.Replace(written.FileText())) {
            m_saveProblem = SaveProblemOf(errno);
            return 0;
        }
    }
    // The lock is let go before the file is read back, as every read takes it.
    Load(m_strFilePath);
    return 1;
}

std::string CSettingsStore::FileText() const
{
    std::string text;
    text.reserve(m_table.size() * 276);
    for (const auto& [composite, record] : m_table) {
        AppendField(text, record.section, FieldEnd::Tab);
        AppendField(text, record.key, FieldEnd::Tab);
        AppendField(text, record.value, FieldEnd::LineEnd);
    }
    ScrambleText(text);
    return text;
}

int CSettingsStore::Save(const std::string& path, bool reload)
{
    m_bScrambled = true;
    m_saveProblem = SaveProblem();
    if (!ReplaceFileContents(path, FileText())) {
        m_saveProblem = SaveProblemOf(errno);
        return 0;
    }
    if (reload)
        Load(path);
    return 1;
}

int CSettingsStore::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    SettingRecord record;
    Get(section, key, std::to_string(defaultValue), record);
    return ParseSettingInt(record.value);
}

int CSettingsStore::PutInt(std::string_view section, std::string_view key, int number)
{
    return PutString(section, key, std::to_string(number));
}

std::string CSettingsStore::GetString(std::string_view section, std::string_view key,
    std::optional<std::string_view> defaultValue) const
{
    SettingRecord record;
    Get(section, key, defaultValue, record);
    return record.value;
}

int CSettingsStore::PutString(std::string_view section, std::string_view key, std::string_view text)
{
    // A tab, CR or LF would end the field or the line in the file: the rest of the text would
    // be read back as further fields or as settings lines of its own.
    if (HoldsTabOrLineBreak(section) || HoldsTabOrLineBreak(key) || HoldsTabOrLineBreak(text))
        return 0;
    // A record holds at most 199 characters of value; a longer one is cut as the file's own
    // field copy cuts it, so what is stored is what a later load would read.
    SettingRecord record;
    record.section.assign(section);
    record.key.assign(key);
    record.value = text.size() < kSettingValueSize ? std::string(text) : CopyField(text, kSettingValueSize);

    // A write that did not reach the file leaves the table as it was (Put), so a later write
    // of another setting cannot carry a refused value (a password the user was told was not
    // stored) into the file after all.
    return Put(std::move(record)) != 0 ? 1 : 0;
}

bool HoldsTabOrLineBreak(std::string_view text)
{
    return text.find_first_of("\t\r\n") != std::string_view::npos;
}

int ParseSettingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && g_ascii_isspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && g_ascii_isdigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

}  // namespace wayfend
