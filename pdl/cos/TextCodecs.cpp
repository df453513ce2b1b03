/*
 * Converts PDF text strings to and from UTF-16, and PDF date strings to and from separate calendar
 * fields. Decoding a text string picks the encoding from its leading bytes: a UTF-8 mark, a
 * UTF-16BE mark, or neither, which means PDFDocEncoding. Encoding tries the one-byte form first
 * and starts over in UTF-16BE at the first unit that does not fit. Date decoding walks the string
 * from left to right and keeps what it read before the first gap, so a shortened date still
 * succeeds once its year is known.
 */
#include "pdl/cos/TextCodecs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/NumberParsing.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// UTF-8 after its byte-order mark; each ill-formed sequence (a stray or
// truncated byte, an overlong form, a surrogate, a value past U+10FFFF)
// becomes one U+FFFD.
void DecodeUtf8(const std::string& bytes, std::size_t from, std::u16string& text)
{
    const std::size_t size = bytes.size();
    // An upper bound: no sequence yields more UTF-16 units than it has bytes (four bytes give two
    // units).
    text.reserve(size - from);
    std::size_t i = from;
    while (i < size) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        // Smallest value that needs this many bytes; anything below it is an overlong form.
        std::uint32_t least = 0;
        if (lead < 0x80) {
            text.push_back(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, value = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, value = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07, least = 0x10000;
        }
        // Counts the lead byte plus the continuation bytes accepted so far. A lead byte that
        // matched no range keeps length 0 and is replaced on its own.
        std::size_t taken = 1;
        bool good = length != 0;
        while (good && taken < length) {
            // Past the end a 0 stands in, which fails the continuation test, so a sequence cut off
            // by the end of input takes the same path as a broken one.
            const unsigned char next = i + taken < size ? static_cast<unsigned char>(bytes[i + taken]) : 0;
            if ((next & 0xC0) != 0x80) {
                good = false;
                break;
            }
            value = (value << 6) | (next & 0x3F);
            ++taken;
        }
        if (!good || value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            text.push_back(u'\uFFFD');
            // Skips only the bytes that belonged to the bad sequence. E2 82 41 gives one U+FFFD
            // for the first two bytes, and 41 is then decoded as "A"; the overlong E0 80 80 is
            // consumed whole.
            i += taken;
            continue;
        }
        // Beyond the 16-bit range a surrogate pair is needed: U+1F600 leaves 0xF600, whose upper
        // ten bits 0x3D and lower ten bits 0x200 give D83D DE00.
        if (value >= 0x10000) {
            value -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(value));
        }
        i += length;
    }
}

} // namespace

bool TextStringDecode(const std::string& bytes, std::u16string& text, bool raiseOnError)
{
    text.clear();
    const std::size_t size = bytes.size();
    if (size >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF && static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        DecodeUtf8(bytes, 3, text);
        return true;
    }
    if (size >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) {
        // An even size also keeps bytes[i + 1] below in range, since i starts at 2 and moves by 2
        // or 8.
        if (size % 2 != 0) {
            if (raiseOnError)
                PDL_THROW(PDL::ERR_PDF_SYNTAX);
            return false;
        }
        text.reserve((size - 2) / 2);
        std::size_t i = 2;
        while (i < size) {
            const unsigned char high = static_cast<unsigned char>(bytes[i]);
            const unsigned char low = static_cast<unsigned char>(bytes[i + 1]);
            if (high == 0x00 && low == 0x1B) {
                // Language marker: escape, two-letter language, two-letter country, escape.
                if (size - i < 8) {
                    if (raiseOnError)
                        PDL_THROW(PDL::ERR_PDF_SYNTAX);
                    // Units ahead of the marker may already have been appended; a false result
                    // must leave the text empty.
                    text.clear();
                    return false;
                }
                i += 8;
                continue;
            }
            text.push_back(static_cast<char16_t>((high << 8) | low));
            i += 2;
        }
        return true;
    }

    text.reserve(size);
    for (char c : bytes) {
        char16_t code = 0;
        if (!PDFDocEncodingDecode(static_cast<unsigned char>(c), code))
            code = u' ';
        text.push_back(code);
    }
    return true;
}

std::string TextStringEncode(const std::u16string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    bool pdfDoc = true;
    for (char16_t code : text) {
        unsigned char byte = 0;
        if (!PDFDocEncodingEncode(code, byte)) {
            pdfDoc = false;
            break;
        }
        bytes.push_back(static_cast<char>(byte));
    }
    if (pdfDoc)
        return bytes;

    // Discards the one-byte units gathered before the failure, as one string cannot mix the two
    // encodings.
    bytes.clear();
    bytes.reserve(2 + 2 * text.size());
    bytes.push_back(static_cast<char>(0xFE));
    bytes.push_back(static_cast<char>(0xFF));
    // Units are copied one by one, high byte first, so surrogate pairs pass through unchanged:
    // U+4E2D becomes 4E 2D.
    for (char16_t code : text) {
        bytes.push_back(static_cast<char>((code >> 8) & 0xFF));
        bytes.push_back(static_cast<char>(code & 0xFF));
    }
    return bytes;
}

namespace {

// Reads a fixed-width decimal field; the whole field must be a number.
bool ReadField(const std::string& date, std::size_t pos, std::size_t width, int& value)
{
    // substr would quietly shorten a field at the end of the string, so callers check the
    // remaining length first. The value can be negative, which callers must allow for.
    return CEL::Str2Int(date.substr(pos, width), true, 10, value);
}

} // namespace

bool DateStringDecode(const std::string& date, std::uint16_t& year, std::uint8_t& month, std::uint8_t& day,
                      std::uint8_t& hour, std::uint8_t& minute, std::uint8_t& second,
                      std::int8_t& offsetHours, std::uint8_t& offsetMinutes)
{
    // The flag is dropped here, so a stated "Z" and a missing zone look the same to the caller.
    bool offsetKnown = false;
    return DateStringDecode(date, year, month, day, hour, minute, second, offsetHours, offsetMinutes, offsetKnown);
}

bool DateStringDecode(const std::string& date, std::uint16_t& year, std::uint8_t& month, std::uint8_t& day,
                      std::uint8_t& hour, std::uint8_t& minute, std::uint8_t& second,
                      std::int8_t& offsetHours, std::uint8_t& offsetMinutes, bool& offsetKnown)
{
    // Outputs are set before any parsing, so each early return below leaves defined values.
    offsetKnown = false;
    year = 1900;
    month = 1;
    day = 1;
    hour = 0;
    minute = 0;
    second = 0;
    offsetHours = 0;
    offsetMinutes = 0;

    if (date.size() < 4)
        return false;
    std::size_t pos = 0;
    if ((date[0] == 'D' || date[0] == 'd') && date[1] == ':')
        pos = 2;
    // The size check above keeps this unsigned subtraction from wrapping. "D:19" passes that check
    // but has only two characters left for the year.
    if (date.size() - pos < 4)
        return false;

    int value = 0;
    if (!ReadField(date, pos, 4, value) || value < 0)
        return false;
    year = static_cast<std::uint16_t>(value);
    pos += 4;

    // Both limits are inclusive; the fallback repeats the default assigned above.
    struct Field {
        std::uint8_t* out;
        int min;
        int max;
        std::uint8_t fallback;
    };
    // The order is that of the fields in the string, as the loop advances through both together.
    const Field fields[] = {
        {&month, 1, 12, 1}, {&day, 1, 31, 1}, {&hour, 0, 23, 0}, {&minute, 0, 59, 0}, {&second, 0, 59, 0},
    };
    for (const Field& field : fields) {
        // A missing or unreadable field ends the parse with success, whereas one out of range only
        // takes its fallback and parsing goes on: "D:20231345" gives 1 January 2023.
        if (date.size() - pos < 2 || !ReadField(date, pos, 2, value))
            return true;
        pos += 2;
        *field.out = (value >= field.min && value <= field.max) ? static_cast<std::uint8_t>(value) : field.fallback;
    }

    // Time zone: "Z", nothing, or anything but a sign means universal time;
    // only "Z" and a sign with its hours say so.
    if (date.size() - pos < 1 || (date[pos] != '+' && date[pos] != '-')) {
        offsetKnown = date.size() > pos && date[pos] == 'Z';
        return true;
    }
    const int sign = date[pos] == '-' ? -1 : 1;
    ++pos;
    if (date.size() - pos < 2 || !ReadField(date, pos, 2, value))
        return true;
    pos += 2;
    // Set before the range check: hours of 24 or more become 0, yet the offset still counts as
    // known.
    offsetKnown = true;
    if (value >= 24)
        value = 0;
    offsetHours = static_cast<std::int8_t>(sign * value);

    // Minutes are read only behind an apostrophe: "+05'30'" gives 5 and 30, "+0530" gives 5 and 0.
    if (date.size() - pos < 1 || date[pos] != '\'')
        return true;
    ++pos;
    if (date.size() - pos < 2 || !ReadField(date, pos, 2, value))
        return true;
    // A signed field such as "-5" is out of range as well.
    offsetMinutes = (value >= 0 && value < 60) ? static_cast<std::uint8_t>(value) : 0;
    return true;
}

std::string DateStringEncode(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
                             std::uint8_t minute, std::uint8_t second, std::int8_t offsetHours,
                             std::uint8_t offsetMinutes)
{
    // Integer conversions of snprintf do not depend on the locale.
    char buffer[64];
    // The widths are minimums, but even the largest arguments need far less than the buffer, so
    // the returned length is the length written.
    int length = std::snprintf(buffer, sizeof(buffer), "D:%04u%02u%02u%02u%02u%02u", unsigned(year),
                               unsigned(month), unsigned(day), unsigned(hour), unsigned(minute), unsigned(second));
    std::string result(buffer, static_cast<std::size_t>(length));
    if (offsetHours == 0 && offsetMinutes == 0) {
        result += 'Z';
        return result;
    }
    // The sign is printed separately and the hours as a magnitude, which keeps two digits: -3 and
    // 30 give "-03'30'".
    length = std::snprintf(buffer, sizeof(buffer), "%c%02d'%02u'", offsetHours < 0 ? '-' : '+',
                           std::abs(static_cast<int>(offsetHours)), unsigned(offsetMinutes));
    result.append(buffer, static_cast<std::size_t>(length));
    return result;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
