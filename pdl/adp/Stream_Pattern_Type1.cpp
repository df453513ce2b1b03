/*
 * Describes a tiling pattern stream as a table of rows, which the shared frame walks to read the
 * dictionary into members and to write it back. The integer codes of the paint and tiling types
 * pass through two-way tables, so both directions use the same pairs.
 */
#include "pdl/adp/Stream_Pattern_Type1.h"

#include "pdl/adp/Dictionary_Resource.h"
#include "pdl/adp/GraphicsRows.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Stream_Pattern_Type1 Pattern;

// Code and enumerator are paired once for both directions: PaintType 2 reads as uncolored, and
// uncolored is written as 2.
const Bimap<long long, Pattern::Painting> s_Paintings = {{1, Pattern::Painting::colored},
                                                         {2, Pattern::Painting::uncolored}};
const Bimap<long long, Pattern::Tiling> s_Tilings = {{1, Pattern::Tiling::constantSpacing},
                                                     {2, Pattern::Tiling::noDistortion},
                                                     {3, Pattern::Tiling::constantSpacingFasterTiling}};

} // namespace

PDL_ADP_SCHEMA(Stream_Pattern_Type1)
{
    using namespace Rows;
    // Required applies to the row just before it, so Matrix alone may be absent among the rows
    // after Type. PatternType has no member: its row reads and writes the fixed value 1.
    return Schema<Self>()
        .Type({"Pattern"})
        .Custom("PatternType", ReadFixedInteger<Self>(1), WriteFixedInteger<Self>(1)).Required(ERR_PDF_SYNTAX)
        .Custom("PaintType", ReadIntegerEnum<std::uint8_t>(&Self::PaintType, s_Paintings),
                WriteEnum(&Self::PaintType, s_Paintings))
        .Required(ERR_PDF_SYNTAX)
        .Custom("TilingType", ReadIntegerEnum<std::uint8_t>(&Self::TilingType, s_Tilings),
                WriteEnum(&Self::TilingType, s_Tilings))
        .Required(ERR_PDF_SYNTAX)
        .Member("BBox", &Self::BBox).Required(ERR_PDF_SYNTAX)
        .Member("XStep", &Self::XStep).Required(ERR_PDF_SYNTAX)
        .Member("YStep", &Self::YStep).Required(ERR_PDF_SYNTAX)
        .Custom("Resources", ReadHandle(&Self::Resources, false), WriteHandle(&Self::Resources))
        .Required(ERR_PDF_SYNTAX)
        .Member("Matrix", &Self::Matrix).OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
