#pragma once
// A TrueType program cut down to some of its glyphs, for embedding: the
// tables a PDF reader draws glyphs with (head, hhea, maxp, hmtx, loca, glyf,
// and cvt, fpgm and prep when the face has them), every glyph outside the
// set (and the glyphs their composites are made of) left empty, so that
// glyph numbers stay those of the face.
#include <cstdint>
#include <set>
#include <string>

struct FT_FaceRec_;

namespace Talvorennick {
namespace PDL {
namespace DAL {

// Glyph 0 is always kept. A face that is not TrueType, or whose tables are
// missing or inconsistent: "PDL::ERR_RESOURCE_DAMAGED".
std::string SubsetTrueType(FT_FaceRec_* face, const std::set<std::uint32_t>& glyphs);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
