/*
 * Shifts text byte by byte to and from its stored form, and cuts, trims and joins its fields; a
 * "0" comes out of unscrambling as a placeholder, so decoded fields need CopyField before their
 * digits are used.
 */
#include "core/settings/Scrambler.h"

#include <glib.h>

namespace wayfend {

using namespace scrambler;

unsigned char ScrambleByte(unsigned char byte)
{
    if (byte == '\t')
        return kTab;
    if (byte == '\r')
        return kCarriageReturn;
    if (byte == '\n')
        return kLineFeed;
    // The sum wraps at 256 and the subtraction in UnscrambleByte wraps back: 0xC3 is stored as
    // 0x0A and read as 0xC3.
    return static_cast<unsigned char>(byte + kShift);
}

unsigned char UnscrambleByte(unsigned char byte)
{
    if (byte == kTab)
        return '\t';
    if (byte == kCarriageReturn)
        return '\r';
    if (byte == kLineFeed)
        return '\n';
    if (byte == kEncodedZero)
        return kPlaceholder;
    return static_cast<unsigned char>(byte - kShift);
}

void ScrambleText(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(ScrambleByte(static_cast<unsigned char>(c)));
}

void UnscrambleText(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(UnscrambleByte(static_cast<unsigned char>(c)));
}

std::string CopyField(std::string_view source, std::size_t size)
{
    std::string field;
    if (source.size() < size) {
        field.assign(source);
    } else {
        // The dots and the terminator take the four bytes: with size 10, a source of 10 bytes or
        // more keeps at most 6.
        std::size_t cut = size >= 4 ? size - 4 : 0;
        // UTF-8 text is cut before a character that does not fit whole, never inside one.
        if (g_utf8_validate_len(source.data(), source.size(), nullptr)) {
            // source[cut] is the first byte left out; a continuation byte there means that the cut
            // splits a character.
            while (cut > 0 && (static_cast<unsigned char>(source[cut]) & 0xC0) == 0x80)
                --cut;
        }
        field.assign(source.substr(0, cut));
        field += "...";
    }
    for (char& c : field) {
        if (static_cast<unsigned char>(c) == kPlaceholder)
            c = '0';
    }
    return field;
}

void TrimTrailingSpaces(std::string& field)
{
    std::size_t end = field.find_last_not_of(' ');
    field.erase(end == std::string::npos ? 0 : end + 1);
}

void AppendField(std::string& buffer, std::string_view field, FieldEnd end)
{
    buffer += field;
    buffer += end == FieldEnd::Tab ? "\t" : "\r\n";
}

}  // namespace wayfend
