#pragma once
// A shipped face without its file: what the font models ask of a face (its
// charmaps, glyphs by name and by code, glyph names, unscaled advances, the
// bounding box), answered from tables that the build read with FreeType from
// each face the library shows fonts that are not embedded with: the faces of
// the 14 standard fonts, the Liberation faces and Nimbus Sans Narrow
// (cmake/StandardMetrics.cmake), as FreeType answers them for that face. The
// text of a font that is not embedded thus reads, with the same codes,
// widths and boxes, where the face file is missing; nothing can be drawn
// with it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "CEL/Geometry.h"
#include "pdl/freetype/Face.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

// The generated tables (scripts/standard-metrics/MakeStandardMetrics.cpp):
// per face, ranges of the shared arrays.
namespace StandardMetrics {

struct Charmap {
    // FreeType's encoding tag, platform and encoding ids.
    std::uint32_t encoding;
    std::uint16_t platform;
    std::uint16_t encodingId;
    // The codes it maps, ascending, and their glyphs: kCodes and kCodeGlyphs
    // from `first` on.
    std::uint32_t first;
    std::uint32_t count;
};

struct Face {
    // A font name the face shows, its file, and its PostScript name (as the
    // index of installed faces reads it from the file).
    char baseFont[32];
    char file[40];
    char postScriptName[40];
    std::int32_t unitsPerEm;
    // xMin, yMin, xMax, yMax in font units.
    std::int32_t box[4];
    // Glyph gid's name offset (in kNames) and advance (font units) are
    // kGlyphNames and kAdvances at firstGlyph + gid; kByName from firstGlyph
    // on lists the glyphs ordered by name, the first glyph of a name first.
    std::uint32_t firstGlyph;
    std::uint32_t glyphs;
    std::uint32_t firstCharmap;
    std::uint32_t charmaps;
};

extern const char kNames[];
extern const std::uint32_t kGlyphNames[];
extern const std::uint16_t kAdvances[];
extern const std::uint16_t kByName[];
extern const std::uint16_t kCodes[];
extern const std::uint16_t kCodeGlyphs[];
extern const Charmap kCharmaps[];
extern const Face kFaces[];
extern const std::size_t kFaceCount;

} // namespace StandardMetrics

class MetricsFace {
public:
    typedef FreeType::Face::Encoding Encoding;

    // The face of the shipped file of that name ("NimbusSans-Regular.pfb",
    // "LiberationSans-Bold.ttf"), no charmap selected; null for any other
    // file.
    static std::unique_ptr<MetricsFace> Of(const std::string& file);

    // The shipped face's file name, such as "NimbusRoman-Regular.pfb".
    std::string GetFileName() const { return m_Face.file; }

    // As FreeType::Face's of the same names.
    std::int32_t GetCharmapsNum() const;
    std::int32_t GetCharmapNo() const { return m_Charmap; }
    bool CharmapEncodingIs(Encoding encoding) const;
    bool SetCharmapNo(std::int32_t index);
    bool SetCharmap(Encoding encoding);
    FreeType::GID GetGID(const std::string& name) const;
    FreeType::GID GetGID(unsigned long code) const;
    std::string GetGlyphName(FreeType::GID gid) const;
    double GetUnscaledAdvance(FreeType::GID gid) const;
    RectAltTS GetBoundingBox() const;

private:
    explicit MetricsFace(const StandardMetrics::Face& face) : m_Face(face) {}
    bool IsOfKind(std::int32_t index, Encoding encoding) const;
    const char* NameOf(std::uint32_t gid) const;

    const StandardMetrics::Face& m_Face;
    // The selected charmap, -1 for none.
    std::int32_t m_Charmap = -1;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
