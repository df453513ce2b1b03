/*
 * Maps a tiling pattern stream to its class, entry by entry, through one schema. The two
 * enumerated entries go through lookup tables used for reading and writing alike, because the
 * enumerators do not equal the numbers in the file.
 */
#include "pdl/adp/graphics/Stream_Pattern_Type1.h"

#include "pdl/adp/graphics/GraphicsRows.h"
#include "pdl/adp/pages/Dictionary_Resource.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Stream_Pattern_Type1 Pattern;

// A /PaintType of 2 is read as uncolored, whose own value is 1. Casting the enumerator instead of
// using the table would write 1, which means colored.
const Bimap<long long, Pattern::Painting>& Paintings()
{
    static const Bimap<long long, Pattern::Painting> table = {{1, Pattern::Painting::colored},
                                                              {2, Pattern::Painting::uncolored}};
    return table;
}
// The same shift by one: 3 in the file is constantSpacingFasterTiling, value 2. The numbers 0 and
// 4 have no row.
const Bimap<long long, Pattern::Tiling>& Tilings()
{
    static const Bimap<long long, Pattern::Tiling> table = {{1, Pattern::Tiling::constantSpacing},
                                                            {2, Pattern::Tiling::noDistortion},
                                                            {3, Pattern::Tiling::constantSpacingFasterTiling}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Stream_Pattern_Type1)
{
    using namespace Rows;
    return Schema<Self>()
        .Type({"Pattern"})
        .Custom("PatternType", ReadFixedInteger<Self>(1), WriteFixedInteger<Self>(1)).Required(ERR_PDF_SYNTAX)
        .Custom("PaintType", ReadIntegerEnum<std::uint8_t>(&Self::PaintType, Paintings()),
                WriteEnum(&Self::PaintType, Paintings()))
        .Required(ERR_PDF_SYNTAX)
        .Custom("TilingType", ReadIntegerEnum<std::uint8_t>(&Self::TilingType, Tilings()),
                WriteEnum(&Self::TilingType, Tilings()))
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
