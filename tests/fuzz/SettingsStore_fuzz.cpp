// Fuzz target of the settings file. The input is taken twice: as one line handed to the line
// rules, and as the decoded text of a whole settings file, which is scrambled into the file's
// bytes and loaded from a temporary file by the store's own load. What was loaded is then
// written out the way a save writes it and read back the way a load reads it (unscrambled,
// split into lines, each line parsed).
#include "tests/fuzz/FuzzCheck.h"
#include "core/settings/Scrambler.h"
#include "core/settings/SettingsStore.h"

#include <glib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

namespace wayfend {
namespace {

using fuzz::Require;

constexpr std::size_t kMaxNameLength = kSettingNameSize - 1;
constexpr std::size_t kMaxValueLength = kSettingValueSize - 1;
// No field holds a separator, nor the placeholder that the field copy turns back into "0".
constexpr std::string_view kNeverInField("\t\r\n\x01", 4);
// A line of a file ends its text at a NUL, so fields read from a file hold none either.
constexpr std::string_view kNeverInFileField("\t\r\n\x01\0", 5);

// GetInt of a stored key reads the stored value, whatever the default.
constexpr int kUnusedDefault = -1;

enum class Origin { OneLine, File };

void CheckRecord(const CSettingsStore& store, const std::string& composite, const SettingRecord& record,
    Origin origin)
{
    const std::string_view never = origin == Origin::File ? kNeverInFileField : kNeverInField;
    Require(!record.section.empty() && record.section.size() <= kMaxNameLength, "section of 1 to 32 characters");
    Require(!record.key.empty() && record.key.size() <= kMaxNameLength, "key of 1 to 32 characters");
    Require(record.value.size() <= kMaxValueLength, "value of at most 199 characters");
    Require(!fuzz::HasAnyOf(record.section, never) && !fuzz::HasAnyOf(record.key, never)
            && !fuzz::HasAnyOf(record.value, never),
        "no separator or placeholder in a field");
    Require(!fuzz::EndsWithBlank(record.section) && !fuzz::EndsWithBlank(record.key)
            && !fuzz::EndsWithBlank(record.value),
        "no trailing blank in a field");
    Require(composite == CSettingsStore::MakeKey(record.section, record.key), "record filed under its own key");
    Require(record.sequence >= 1 && record.sequence <= store.LineCount(), "sequence number among the lines read");
    Require(store.GetString(record.section, record.key) == record.value, "a stored record is found by its names");
    Require(store.GetInt(record.section, record.key, kUnusedDefault) == ParseSettingInt(record.value),
        "a stored number is read from its value");
}

void CheckStore(const CSettingsStore& store, Origin origin)
{
    Require(static_cast<int>(store.Table().size()) <= store.LineCount(), "no more records than accepted lines");
    std::set<int> sequences;
    for (const auto& [composite, record] : store.Table()) {
        CheckRecord(store, composite, record, origin);
        Require(sequences.insert(record.sequence).second, "sequence numbers are unique");
    }
}

// The load's steps on the bytes of a file, without the file.
void LoadBytes(std::string bytes, CSettingsStore& store)
{
    UnscrambleText(bytes);
    ForEachLine(bytes, [&store](std::string_view line) { store.ParseLine(line); });
}

// The bytes a save writes for the table.
std::string SavedBytes(const CSettingsStore& store)
{
    std::string text;
    for (const auto& [composite, record] : store.Table()) {
        AppendField(text, record.section, FieldEnd::Tab);
        AppendField(text, record.key, FieldEnd::Tab);
        AppendField(text, record.value, FieldEnd::LineEnd);
    }
    ScrambleText(text);
    return text;
}

void CheckOneLine(std::string_view line)
{
    CSettingsStore store;
    const int accepted = store.ParseLine(line);
    Require(accepted == 0 || accepted == 1, "ParseLine answers 1 or 0");
    Require(static_cast<int>(store.Table().size()) == accepted && store.LineCount() == accepted,
        "an accepted line is one record, a refused one none");
    CheckStore(store, Origin::OneLine);
}

// What a save writes reads back as the same table; only a value that is the single letter X
// (left so by the trim of "X ") reads back empty, as the line rules read every such value.
void CheckSavedTableReadsBack(const CSettingsStore& store)
{
    CSettingsStore reread;
    LoadBytes(SavedBytes(store), reread);
    Require(reread.Table().size() == store.Table().size() && reread.LineCount() == static_cast<int>(store.Table().size()),
        "every saved record is read back");
    for (const auto& [composite, record] : store.Table()) {
        auto it = reread.Table().find(composite);
        Require(it != reread.Table().end(), "a saved record reads back under its key");
        const SettingRecord& back = it->second;
        const bool emptied = record.value == "X" || record.value == "x";
        Require(back.section == record.section && back.key == record.key
                && back.value == (emptied ? std::string() : record.value),
            "a saved record reads back as it was");
    }
}

// The settings file of this run, rewritten for every input and read by the store's own load.
class ScratchFile {
public:
    ScratchFile()
    {
        g_autofree gchar* name = nullptr;
        const int fd = g_file_open_tmp("wayfend-fuzz-XXXXXX.ini", &name, nullptr);
        Require(fd >= 0, "a temporary settings file can be made");
        close(fd);
        m_path = name;
    }
    ~ScratchFile() { unlink(m_path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Write(std::string_view bytes) const
    {
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        Require(file != nullptr, "the temporary settings file can be written");
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        Require(std::fclose(file) == 0 && written, "the temporary settings file is written whole");
        return m_path;
    }

private:
    std::string m_path;
};

void CheckWholeFile(std::string_view text)
{
    static const ScratchFile scratch;
    std::string bytes(text);
    ScrambleText(bytes);
    CSettingsStore store;
    const int loaded = store.Load(scratch.Write(bytes));
    Require(loaded == (store.LineCount() > 0 ? 1 : 0) && store.IsLoaded() == (loaded == 1),
        "loaded exactly when a line was accepted");
    CheckStore(store, Origin::File);
    CheckSavedTableReadsBack(store);
}

}  // namespace
}  // namespace wayfend

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = wayfend::fuzz::AsText(data, size);
    wayfend::CheckOneLine(input);
    wayfend::CheckWholeFile(input);
    wayfend::ParseSettingInt(input);
    return 0;
}
