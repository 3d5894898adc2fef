// The byte scrambler and the field routines shared by the settings file and the sites list file.
//
// Both files are tab-separated text whose bytes are stored one by one through ScrambleByte.
// The five constants below are part of the file format: files are exchangeable only between
// programs that use the same values, so they must never change.
#pragma once

#include "core/support/TextMark.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace wayfend {

namespace scrambler {
// K: the shift added to every ordinary byte on disk.
inline constexpr unsigned char kShift = 0x47;
// T, C and L are exactly the shifted forms of tab, carriage return and line feed. No byte that a
// field can hold shifts onto them (fields never hold a tab, CR or LF), none of them is the
// encoded digit zero, and every byte therefore reads back as it was written.
inline constexpr unsigned char kTab = static_cast<unsigned char>(0x09 + kShift);
inline constexpr unsigned char kCarriageReturn = static_cast<unsigned char>(0x0D + kShift);
inline constexpr unsigned char kLineFeed = static_cast<unsigned char>(0x0A + kShift);
// P: what the encoded digit zero reads back as, until CopyField turns it into "0" again.
// SOH (0x01) is a control character that no text of a setting or a website holds.
inline constexpr unsigned char kPlaceholder = 0x01;
// Z: the encoded form of the character "0".
inline constexpr unsigned char kEncodedZero = static_cast<unsigned char>('0' + kShift);
}  // namespace scrambler

unsigned char ScrambleByte(unsigned char byte);
unsigned char UnscrambleByte(unsigned char byte);

// Whole-buffer forms of the two byte routines, in place.
void ScrambleText(std::string& text);
void UnscrambleText(std::string& text);

// Bounded copy into a field of `size` bytes including its terminator: a source shorter than
// `size` is copied whole, a longer one is cut to size - 4 bytes followed by "..." (fewer when
// the cut would split a character of UTF-8 text).
// Every placeholder byte then becomes the digit "0".
std::string CopyField(std::string_view source, std::size_t size);

// Removes blanks (0x20 only) from the end of the field.
void TrimTrailingSpaces(std::string& field);

enum class FieldEnd { Tab, LineEnd };

// Appends the field (when not empty) and then its separator: a tab, or CR LF at the line's end.
void AppendField(std::string& buffer, std::string_view field, FieldEnd end);

// Whether decoded text ends where the files' format says a text ends: empty, or with a line end
// (the writer ends every line with CR LF). A text that stops inside a line was cut (a save or a
// copy that did not finish) and is not read as a shorter list.
inline bool EndsWithLineEnd(std::string_view text)
{
    return text.empty() || text.back() == '\r' || text.back() == '\n';
}
// The reason given for a file whose text does not end with a line end.
inline constexpr const char* kFileEndsInsideALine = N_("the file ends inside a line (an unfinished save or copy)");

// Splits decoded text into lines at CR and LF; a run of them is one line end, so no line is
// empty. A NUL byte ends a line's text, as it ends any C string the line is read into.
template <typename Callback>
void ForEachLine(std::string_view text, Callback&& callback)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A plain loop: find_first_of of a set is a search per byte, and lists can be long.
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end > pos) {
            std::string_view line = text.substr(pos, end - pos);
            if (std::size_t nul = line.find('\0'); nul != std::string_view::npos)
                line = line.substr(0, nul);
            callback(line);
        }
        pos = end + 1;
    }
}

}  // namespace wayfend
