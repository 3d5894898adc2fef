// The settings store: a table of (section, key, value) records mirrored in one scrambled
// settings file. Every write rewrites the whole file and reads it back, so the table always
// equals what the file holds. A write holds the file's lock from its read to its save, and
// when the file changed since the store read it (another program's edit), the write is made to
// the file as it is now: nobody's edit is lost.
#pragma once

#include "core/support/FileSave.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wayfend {

// Field sizes of a record, terminator included, as the file format fixes them.
inline constexpr std::size_t kSettingNameSize = 33;
inline constexpr std::size_t kSettingValueSize = 200;
// Lines of this length or more are not settings lines.
inline constexpr std::size_t kMaxSettingLine = 400;

struct SettingRecord {
    int sequence = 0;  // 1-based line number among the accepted lines; 0 until inserted
    std::string section;
    std::string key;
    std::string value;
};

class CSettingsStore {
public:
    int Load(const std::string& path);
    // Writes the table whole, as it is (an import); only Put compares with the file first.
    int Save(const std::string& path, bool reload);
    int ParseLine(std::string_view line);

    // The record's sequence number, or -1 when the key is absent (the record then holds the
    // default as its value).
    int Get(std::string_view section, std::string_view key, std::optional<std::string_view> defaultValue,
        SettingRecord& record) const;
    // 1 when the record was stored in the file, which is then read back. The record goes into
    // the file as it is at that moment, under its lock; a file that can no longer be read there
    // takes no write. 0, with the table as it was and the reason in LastSaveProblem(), when the
    // write failed.
    int Put(SettingRecord record);

    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    int PutInt(std::string_view section, std::string_view key, int number);
    std::string GetString(std::string_view section, std::string_view key,
        std::optional<std::string_view> defaultValue = std::nullopt) const;
    // 1 when the text was stored and the file written. 0, with the table as it was, when the
    // write failed or when the section, key or text holds a tab, CR or LF, which the file's
    // lines cannot hold.
    int PutString(std::string_view section, std::string_view key, std::string_view text);

    void Clear();

    bool IsLoaded() const { return m_bLoaded; }
    int LineCount() const { return m_nLineCount; }
    const std::string& FilePath() const { return m_strFilePath; }
    // Why the last load read no file: empty when it read one (which may hold no valid line).
    const std::string& ReadProblem() const { return m_strReadProblem; }
    // What the last load saw of the file.
    const FileStamp& Stamp() const { return m_stamp; }
    // Why the last write that failed did.
    const SaveProblem& LastSaveProblem() const { return m_saveProblem; }
    // The records in table order, which is the order of the file.
    const std::map<std::string, SettingRecord>& Table() const { return m_table; }

    static std::string MakeKey(std::string_view section, std::string_view key);

private:
    void Insert(SettingRecord record);
    // Takes in the bytes of a read: the table, or the reason they are no settings file.
    void TakeIn(const FileRead& read);
    std::string FileText() const;

    std::string m_strFilePath;
    bool m_bLoaded = false;
    int m_nLineCount = 0;
    bool m_bScrambled = false;
    std::string m_strReadProblem;
    FileStamp m_stamp;
    SaveProblem m_saveProblem;
    // std::string orders by unsigned bytes, a prefix first: the file's order.
    std::map<std::string, SettingRecord> m_table;
};

// Whether the text holds a tab, CR or LF: no field of the settings file or the sites list can
// hold one, as they separate the fields and the lines.
bool HoldsTabOrLineBreak(std::string_view text);

// Reads a decimal integer as the store does: leading white space, an optional sign, digits up
// to the first non-digit; no digits give 0.
int ParseSettingInt(std::string_view text);

}  // namespace wayfend
