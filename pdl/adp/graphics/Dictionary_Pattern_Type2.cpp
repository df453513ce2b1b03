/*
 * Maps a shading pattern to its dictionary. PatternType has no member to keep in step: its row
 * compares the number read with 2, throws on another one, and writes the constant 2 back.
 */
#include "pdl/adp/graphics/Dictionary_Pattern_Type2.h"

#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/GraphicsRows.h"
#include "pdl/adp/graphics/Shading.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Pattern_Type2)
{
    return Schema<Self>()
        .Type({"Pattern"})
        .Custom("PatternType", Rows::ReadFixedInteger<Self>(2), Rows::WriteFixedInteger<Self>(2))
        .Required(ERR_PDF_SYNTAX)
        .Member("Shading", &Self::Shading).Resolve()
        .Member("Matrix", &Self::Matrix).OmitDefault()
        .Member("ExtGState", &Self::ExtGState);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
