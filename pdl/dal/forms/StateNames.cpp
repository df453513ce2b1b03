/*
 * Converts appearance-state names between PDF name bytes and UTF-16 text. Reading tries strict
 * UTF-8 for the whole name first and falls back to PDFDocEncoding, byte by byte, when any part is
 * malformed. Writing produces UTF-8 only, so a name that was read through the fallback does not
 * get its old bytes back: the byte E9 reads as U+00E9 and is written as C3 A9. Code that looks up
 * an existing state should therefore keep the original name.
 */
#include "pdl/dal/forms/StateNames.h"

#include <cstdint>

#include "pdl/ErrorCodes.h"
#include "pdl/cos/CharClasses.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Expects a code point up to U+10FFFF that is no surrogate, which DecodeUTF8 checks before the
// call. U+1F600 less 0x10000 is 0xF600, which gives the pair D83D DE00.
void AppendUTF16(std::u16string& text, std::uint32_t code)
{
    if (code < 0x10000) {
        text += static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        text += static_cast<char16_t>(0xD800 + (code >> 10));
        text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

// The UTF-8 reading of the bytes; false when they are not well-formed UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
bool DecodeUTF8(const std::string& bytes, std::u16string& text)
{
    text.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        // The minimum is the lowest code point that needs this length, and it exposes overlong
        // forms. C0 AF decodes to 0x2F, which is below 0x80, so it is refused.
        std::uint32_t code, minimum;
        if (lead < 0x80) {
            length = 1, code = lead, minimum = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // The loop condition keeps i below the size, so the subtraction cannot wrap. A sequence
        // cut off by the end of the name fails here, before its missing bytes are read.
        if (bytes.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        AppendUTF16(text, code);
        i += length;
    }
    return true;
}

} // namespace

std::u16string StateNameToText(const std::string& name)
{
    std::u16string text;
    if (DecodeUTF8(name, text))
        return text;
    // The failed attempt may have left a decoded prefix. For the bytes 41 E9 it has already
    // appended "A", which would otherwise appear twice.
    text.clear();
    for (char c : name) {
        char16_t code = 0;
        text += COS::PDFDocEncodingDecode(static_cast<unsigned char>(c), code) ? code : u'\xFFFD';
    }
    return text;
}

std::string TextToStateName(const std::u16string& text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The increment consumes the low surrogate, so the loop does not meet it again as a
            // lone one. D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) {
            // A name holds no zero byte, and a lone surrogate has no UTF-8 form.
            PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned>(code));
        }
        // The shortest form is chosen each time, as DecodeUTF8 demands when the name is read back.
        // U+20AC takes the three-byte branch and becomes E2 82 AC.
        if (code < 0x80) {
            name += static_cast<char>(code);
        } else if (code < 0x800) {
            name += static_cast<char>(0xC0 | (code >> 6));
            name += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            name += static_cast<char>(0xE0 | (code >> 12));
            name += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            name += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            name += static_cast<char>(0xF0 | (code >> 18));
            name += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            name += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            name += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return name;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
