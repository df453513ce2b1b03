/*
 * Answers charmap, glyph, name, advance and box queries from the static StandardMetrics arrays,
 * without opening a font file. A MetricsFace refers to one row of kFaces, whose firstGlyph and
 * firstCharmap place its data in the shared arrays. Lookups by code go through the selected
 * charmap, so a caller selects one first; lookups by name do not need it. Both are binary searches
 * and rely on the order of the tables.
 */
#include "pdl/dal/fontkit/MetricsFace.h"

#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

// The new object refers to the table row instead of copying it; the row has static storage, so the
// reference stays valid.
std::unique_ptr<MetricsFace> MetricsFace::Of(const std::string& file)
{
    for (std::size_t i = 0; i < StandardMetrics::kFaceCount; ++i)
        if (file == StandardMetrics::kFaces[i].file)
            return std::unique_ptr<MetricsFace>(new MetricsFace(StandardMetrics::kFaces[i]));
    return std::unique_ptr<MetricsFace>();
}

std::int32_t MetricsFace::GetCharmapsNum() const { return static_cast<std::int32_t>(m_Face.charmaps); }

// The index is not checked here: callers pass one from 0 to GetCharmapsNum() - 1.
bool MetricsFace::IsOfKind(std::int32_t index, Encoding encoding) const
{
    const StandardMetrics::Charmap& charmap =
        StandardMetrics::kCharmaps[m_Face.firstCharmap + static_cast<std::uint32_t>(index)];
    switch (encoding) {
    case Encoding::Any:
        return true;
    case Encoding::Unicode:
        return charmap.encoding == FT_ENCODING_UNICODE;
    case Encoding::AdobeStandard:
        return charmap.encoding == FT_ENCODING_ADOBE_STANDARD;
    case Encoding::AdobeCustom:
        return charmap.encoding == FT_ENCODING_ADOBE_CUSTOM;
    case Encoding::MacRoman:
        return charmap.platform == 1 && charmap.encodingId == 0;
    case Encoding::MSSymbol:
        return charmap.platform == 3 && charmap.encodingId == 0;
    case Encoding::MSUnicode:
        return charmap.platform == 3 && charmap.encodingId == 1;
    }
    PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(encoding));
}

bool MetricsFace::CharmapEncodingIs(Encoding encoding) const
{
    if (m_Charmap < 0)
        return false;
    return IsOfKind(m_Charmap, encoding);
}

bool MetricsFace::SetCharmapNo(std::int32_t index)
{
    // Tested before the assignment, so a refused index leaves the selection as it was. With 3
    // charmaps, 3 throws and -5 is stored as -1.
    if (index >= GetCharmapsNum())
        PDL_THROW(ERR_WRONG_PARAM);
    m_Charmap = index < 0 ? -1 : index;
    return true;
}

bool MetricsFace::SetCharmap(Encoding encoding)
{
    for (std::int32_t i = 0; i < GetCharmapsNum(); ++i) {
        if (IsOfKind(i, encoding)) {
            m_Charmap = i;
            return true;
        }
    }
    // Without a match the earlier selection stays.
    return false;
}

const char* MetricsFace::NameOf(std::uint32_t gid) const
{
    return StandardMetrics::kNames + StandardMetrics::kGlyphNames[m_Face.firstGlyph + gid];
}

FreeType::GID MetricsFace::GetGID(const std::string& name) const
{
    if (name.find('\0') != std::string::npos)
        return 0;
    const std::uint16_t* first = StandardMetrics::kByName + m_Face.firstGlyph;
    const std::uint16_t* last = first + m_Face.glyphs;
    // The search stops at the first of equal names, so a duplicated name gives the glyph that
    // kByName lists first.
    const std::uint16_t* found = std::lower_bound(
        first, last, name, [this](std::uint16_t gid, const std::string& key) { return key.compare(NameOf(gid)) > 0; });
    return found != last && name == NameOf(*found) ? *found : 0;
}

FreeType::GID MetricsFace::GetGID(unsigned long code) const
{
    // Without the range test the cast below would wrap: 0x10041 would find the glyph of 0x41.
    if (m_Charmap < 0 || code > 0xFFFF)
        return 0;
    const StandardMetrics::Charmap& charmap =
        StandardMetrics::kCharmaps[m_Face.firstCharmap + static_cast<std::uint32_t>(m_Charmap)];
    const std::uint16_t* first = StandardMetrics::kCodes + charmap.first;
    const std::uint16_t* last = first + charmap.count;
    const std::uint16_t* found = std::lower_bound(first, last, static_cast<std::uint16_t>(code));
    // The two code arrays run in parallel: a match at offset 2 of a charmap whose first is 100
    // reads kCodeGlyphs[102].
    return found != last && *found == code ? StandardMetrics::kCodeGlyphs[charmap.first + (found - first)] : 0;
}

std::string MetricsFace::GetGlyphName(FreeType::GID gid) const
{
    if (gid == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    return gid < m_Face.glyphs ? std::string(NameOf(gid)) : std::string();
}

double MetricsFace::GetUnscaledAdvance(FreeType::GID gid) const
{
    if (gid >= m_Face.glyphs)
        return 0;
    // The cast keeps the fraction: 500 units of 1000 give 0.5, where integer division would give
    // 0.
    return static_cast<double>(StandardMetrics::kAdvances[m_Face.firstGlyph + gid]) / m_Face.unitsPerEm;
}

RectAltTS MetricsFace::GetBoundingBox() const
{
    const double units = m_Face.unitsPerEm;
    return RectAltTS(m_Face.box[0] / units, m_Face.box[1] / units, m_Face.box[2] / units, m_Face.box[3] / units);
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
