/*
 * Builds a smaller TrueType file from an open FreeType face, with the outlines of the requested
 * glyphs and of the glyphs they are composed of. The source tables are read whole into strings,
 * and glyf and loca are written anew. Glyph numbers stay as they were, so text encoded by glyph
 * number and the references inside composites still fit. Only the tables handled here are written,
 * so cmap and name are left out. Checksums are computed after the table contents are final, and
 * the one for the whole file comes last.
 */
#include "pdl/dal/fonts/TrueTypeSubset.h"

#include <algorithm>
#include <map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TAGS_H
#include FT_TRUETYPE_TABLES_H

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Components a composite glyph may nest; deeper ones are not followed.
const int MaxComponentDepth = 16;

std::uint32_t Tag(const char* name)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

// The whole table, or false when the face has none.
bool LoadTable(FT_Face face, std::uint32_t tag, std::string& table)
{
    FT_ULong length = 0;
    // With a length of 0 FreeType only reports the table's size; the second call reads the bytes.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
        return false;
    table.assign(length, '\0');
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(&table[0]), &length) != 0)
        return false;
    table.resize(length);
    return true;
}

std::uint32_t Read16(const std::string& data, std::size_t at)
{
    // Every multi-byte read goes through this check, so a truncated table throws instead of
    // reading past its end.
    if (at + 2 > data.size())
        PDL_THROW(ERR_RESOURCE_DAMAGED, static_cast<std::uint64_t>(at));
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 8 |
           static_cast<unsigned char>(data[at + 1]);
}

std::uint32_t Read32(const std::string& data, std::size_t at)
{
    return Read16(data, at) << 16 | Read16(data, at + 2);
}

void Put16(std::string& data, std::uint32_t value)
{
    data += static_cast<char>(value >> 8 & 0xFF);
    data += static_cast<char>(value & 0xFF);
}

void Put32(std::string& data, std::uint32_t value)
{
    Put16(data, value >> 16);
    Put16(data, value & 0xFFFF);
}

// Overwrites four bytes in place, big-endian; they must already exist, as the string is not
// extended.
void Set32(std::string& data, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = static_cast<char>(value >> (24 - 8 * i) & 0xFF);
}

// The table's checksum: its big-endian 32-bit words summed, zero-padded.
std::uint32_t Checksum(const std::string& data)
{
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < data.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4; ++i)
            word = word << 8 | (at + i < data.size() ? static_cast<unsigned char>(data[at + i]) : 0);
        sum += word;
    }
    return sum;
}

// The glyphs a composite glyph is made of.
std::vector<std::uint32_t> Components(const std::string& glyph)
{
    std::vector<std::uint32_t> parts;
    // A negative contour count marks a composite glyph. Empty and simple glyphs have no
    // components.
    if (glyph.size() < 10 || static_cast<std::int16_t>(Read16(glyph, 0)) >= 0)
        return parts;
    std::size_t at = 10;
    for (;;) {
        const std::uint32_t flags = Read16(glyph, at);
        parts.push_back(Read16(glyph, at + 2));
        // Steps over glyph index, flags and arguments, then over the optional scale. Flags 0x0029
        // at offset 10 mean word arguments, one scale and more to come: 10 + 8 + 2 puts the next
        // record at 20.
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        if (!(flags & 0x0020))
            break;
    }
    return parts;
}

} // namespace

std::string SubsetTrueType(FT_FaceRec_* face, const std::set<std::uint32_t>& glyphs)
{
    if (!face || !FT_IS_SFNT(face))
        PDL_THROW(ERR_RESOURCE_DAMAGED);
    std::string head, maxp, loca, glyf;
    if (!LoadTable(face, TTAG_head, head) || head.size() < 54 || !LoadTable(face, TTAG_maxp, maxp) ||
        !LoadTable(face, TTAG_loca, loca) || !LoadTable(face, TTAG_glyf, glyf))
        PDL_THROW(ERR_RESOURCE_DAMAGED);
    const std::uint32_t count = Read16(maxp, 4);
    const bool longOffsets = Read16(head, 50) != 0;
    // There is one entry more than there are glyphs, to give the end of the last one: 100 glyphs
    // need 404 bytes in the long form, 202 in the short.
    if (loca.size() < (count + 1) * (longOffsets ? 4u : 2u))
        PDL_THROW(ERR_RESOURCE_DAMAGED);
    const auto offset = [&](std::uint32_t gid) -> std::size_t {
        // Short entries hold half the offset: a stored 150 means byte 300.
        return longOffsets ? Read32(loca, 4 * gid) : 2 * Read16(loca, 2 * gid);
    };
    const auto glyphData = [&](std::uint32_t gid) {
        const std::size_t begin = offset(gid), end = offset(gid + 1);
        // Equal offsets are valid and give an empty string, a glyph without an outline such as a
        // space.
        if (end < begin || end > glyf.size())
            PDL_THROW(ERR_RESOURCE_DAMAGED, gid);
        return glyf.substr(begin, end - begin);
    };

    // The glyphs kept: those asked for, glyph 0, and their components.
    std::set<std::uint32_t> kept;
    std::vector<std::pair<std::uint32_t, int> > pending = {{0, 0}};
    for (std::uint32_t gid : glyphs)
        pending.emplace_back(gid, 0);
    while (!pending.empty()) {
        const std::pair<std::uint32_t, int> next = pending.back();
        pending.pop_back();
        // Glyph numbers outside the font are dropped. A failed insert means the glyph was already
        // handled, which also ends composites that refer to each other in a circle.
        if (next.first >= count || !kept.insert(next.first).second || next.second >= MaxComponentDepth)
            continue;
        for (std::uint32_t part : Components(glyphData(next.first)))
            pending.emplace_back(part, next.second + 1);
    }

    std::string newGlyf, newLoca;
    for (std::uint32_t gid = 0; gid < count; ++gid) {
        // Every glyph gets an entry, kept or not; a dropped one shares its offset with the next
        // and so reads as empty. Keeping glyphs 0 and 2 with 10 and 20 bytes gives 0, 12, 12, 32.
        Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
        if (!kept.count(gid))
            continue;
        newGlyf += glyphData(gid);
        while (newGlyf.size() % 4)
            newGlyf += '\0';
    }
    Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
    // Long offsets; the checksum adjustment is set last.
    head[50] = 0;
    head[51] = 1;
    // The head checksum in the directory has to be taken with this field at zero.
    Set32(head, 8, 0);

    std::map<std::uint32_t, std::string> tables = {
        {TTAG_head, head}, {TTAG_maxp, maxp}, {TTAG_loca, newLoca}, {TTAG_glyf, newGlyf}};
    // The horizontal metrics are required; the hinting tables are copied only if present. The
    // space in the cvt tag is part of it.
    for (const char* name : {"hhea", "hmtx", "cvt ", "fpgm", "prep"}) {
        std::string table;
        if (LoadTable(face, Tag(name), table))
            tables[Tag(name)] = table;
        else if (name[0] == 'h')
            PDL_THROW(ERR_RESOURCE_DAMAGED);
    }
    // The metrics of glyphs left out are zeros, which take next to no room
    // once compressed. The last full entry stays: its advance is that of
    // every glyph after it.
    std::string& hmtx = tables[TTAG_hmtx];
    const std::uint32_t full = Read16(tables[TTAG_hhea], 34);
    for (std::uint32_t gid = 0; gid < count; ++gid) {
        if (kept.count(gid) || gid + 1 == full)
            continue;
        // Full entries take 4 bytes, later ones only a 2-byte bearing: with 3 full entries, glyph
        // 5 is at 12 + 4 = 16.
        const std::size_t at = gid < full ? 4 * gid : 4 * full + 2 * (gid - full);
        const std::size_t size = gid < full ? 4 : 2;
        if (at + size <= hmtx.size())
            std::fill(hmtx.begin() + at, hmtx.begin() + at + size, '\0');
    }

    // The table directory, then the tables in tag order, each on four bytes.
    const std::uint32_t tableCount = static_cast<std::uint32_t>(tables.size());
    // The largest power of two within the table count, for the directory's search fields: 9 tables
    // give power 8, selector 3, range 128 and a rest of 16.
    std::uint32_t power = 1, selector = 0;
    while (power * 2 <= tableCount) {
        power *= 2;
        ++selector;
    }
    std::string font;
    Put32(font, 0x00010000);
    Put16(font, tableCount);
    Put16(font, power * 16);
    Put16(font, selector);
    Put16(font, tableCount * 16 - power * 16);
    // The first table follows the 12-byte header and 16 bytes for each directory entry: 156 for 9
    // tables.
    std::size_t at = 12 + 16 * tables.size();
    std::size_t headAt = 0;
    for (const auto& table : tables) {
        Put32(font, table.first);
        Put32(font, Checksum(table.second));
        Put32(font, static_cast<std::uint32_t>(at));
        Put32(font, static_cast<std::uint32_t>(table.second.size()));
        if (table.first == TTAG_head)
            headAt = at;
        // Rounded up exactly as the padding below does; if the two differed, the directory's
        // offsets would miss their tables.
        at += (table.second.size() + 3) / 4 * 4;
    }
    for (const auto& table : tables) {
        font += table.second;
        while (font.size() % 4)
            font += '\0';
    }
    // Makes the whole file sum to 0xB1B0AFBA, as the format demands. The sum must be taken while
    // the field is still zero.
    Set32(font, headAt + 8, 0xB1B0AFBAu - Checksum(font));
    return font;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
