/*
 * Sorts a FreeType face into the kinds of font program a PDF can embed, and cuts a Type 1 file
 * into clear text, encrypted part and trailer. The first byte picks the reader: 0x80 starts a
 * segmented binary file, anything else is read as hex text. Both readers return the same layout,
 * Data holding the three parts in order and the three lengths adding up to its size. Input that
 * does not fit throws ERR_RESOURCE_DAMAGED.
 */
#include "pdl/dal/fonts/FontProgram.h"

#include <cstdint>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include "pdl/ErrorCodes.h"
#include "pdl/cos/filters/BasicFilters.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Joins the segments of a PFB file: clear text before the first binary
// segment, binary segments, clear text after them.
Type1Program JoinSegments(const std::string& bytes)
{
    Type1Program program;
    std::string parts[3];
    std::size_t at = 0;
    int part = 0;
    while (true) {
        // The position never passes the end, since each length is checked before it is added, so
        // the subtraction cannot wrap.
        if (bytes.size() - at < 2 || static_cast<std::uint8_t>(bytes[at]) != 0x80)
            PDL_THROW(ERR_RESOURCE_DAMAGED, static_cast<std::uint64_t>(at));
        const int type = static_cast<std::uint8_t>(bytes[at + 1]);
        if (type == 3)
            break;
        if ((type != 1 && type != 2) || bytes.size() - at < 6)
            PDL_THROW(ERR_RESOURCE_DAMAGED, static_cast<std::uint64_t>(at));
        // The length is little-endian, so the loop starts at its highest byte: 34 12 00 00 gives
        // 0x1234, or 4660.
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<std::uint8_t>(bytes[at + 2 + static_cast<std::size_t>(i)]);
        at += 6;
        if (length > bytes.size() - at)
            PDL_THROW(ERR_RESOURCE_DAMAGED, static_cast<std::uint64_t>(at));
        // The part only moves forward: segment types 1, 2, 2, 1 land in parts 0, 1, 1, 2. A binary
        // segment after the trailer has begun stays in part 2.
        if (type == 2)
            part = part == 2 ? 2 : 1;
        else if (part == 1)
            part = 2;
        parts[part].append(bytes, at, length);
        at += length;
        if (at == bytes.size())
            break;
    }
    if (parts[1].empty())
        PDL_THROW(ERR_RESOURCE_DAMAGED);
    program.Length1 = parts[0].size();
    program.Length2 = parts[1].size();
    program.Length3 = parts[2].size();
    program.Data = parts[0] + parts[1] + parts[2];
    return program;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// A PFA file: clear text through "eexec" and its line end, hex of the
// encrypted part, then the trailer of 512 zeros and cleartomark.
Type1Program DecodeHex(const std::string& bytes)
{
    std::size_t clear = bytes.find("eexec");
    if (clear == std::string::npos)
        PDL_THROW(ERR_RESOURCE_DAMAGED);
    clear += 5;
    while (clear < bytes.size() && IsSpace(bytes[clear]))
        ++clear;
    // Without a cleartomark after the clear text, all the rest is taken as hex and Length3 is 0.
    std::size_t trailer = bytes.size();
    const std::size_t mark = bytes.rfind("cleartomark");
    if (mark != std::string::npos && mark > clear) {
        trailer = mark;
        int zeros = 0;
        // Walks back from the mark over zeros and white space, and stops at 512 zeros so that
        // zeros ending the hex before a full trailer are not taken.
        for (std::size_t at = mark; at > clear && zeros < 512;) {
            --at;
            if (bytes[at] == '0')
                ++zeros;
            else if (!IsSpace(bytes[at]))
                break;
            trailer = at;
        }
    }
    Type1Program program;
    std::string binary = bytes.substr(clear, trailer - clear);
    try {
        COS::Filter::ASCIIHexDecode(binary);
    } catch (const CEL::Errors&) {
        PDL_THROW(ERR_RESOURCE_DAMAGED);
    }
    if (binary.empty())
        PDL_THROW(ERR_RESOURCE_DAMAGED);
    program.Data = bytes.substr(0, clear) + binary;
    program.Length1 = clear;
    // Must be computed before the trailer is appended, while Data ends with the decoded part.
    program.Length2 = program.Data.size() - clear;
    program.Data.append(bytes, trailer, std::string::npos);
    program.Length3 = bytes.size() - trailer;
    return program;
}

} // namespace

FontProgramKind GetFontProgramKind(FT_FaceRec_* face)
{
    const char* format = face ? FT_Get_Font_Format(face) : nullptr;
    if (!format)
        return FontProgramKind::Other;
    // FreeType reports bare and wrapped CFF fonts under the same format name; the sfnt flag tells
    // them apart.
    const bool sfnt = FT_IS_SFNT(face);
    if (std::strcmp(format, "TrueType") == 0)
        return FontProgramKind::TrueType;
    if (std::strcmp(format, "CFF") == 0)
        return sfnt ? FontProgramKind::OpenTypeCFF : FontProgramKind::CFF;
    if (std::strcmp(format, "Type 1") == 0)
        return FontProgramKind::Type1;
    return FontProgramKind::Other;
}

Type1Program SplitType1Program(const std::string& bytes)
{
    if (!bytes.empty() && static_cast<std::uint8_t>(bytes[0]) == 0x80)
        return JoinSegments(bytes);
    return DecodeHex(bytes);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
