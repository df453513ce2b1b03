/*
 * Maps a soft-mask dictionary to its members. S goes through one name table in both directions,
 * and a name outside it throws. G is created without resolve, and an empty handle writes no /G.
 */
#include "pdl/adp/graphics/Dictionary_SoftMask.h"

#include "pdl/adp/Values.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/graphics/GraphicsRows.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<COS::NameString, Dictionary_SoftMask::Subtype>& SoftMaskSubtypes()
{
    // Must outlive the call, since the schema's reader and writer for S hold a reference to the
    // table, not a copy.
    static const Bimap<COS::NameString, Dictionary_SoftMask::Subtype> table = {
        {COS::NameConvert("Alpha"), Dictionary_SoftMask::Subtype::alpha},
        {COS::NameConvert("Luminosity"), Dictionary_SoftMask::Subtype::luminosity}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_SoftMask)
{
    using namespace Rows;
    return Schema<Self>()
        .Type({"Mask"})
        .Custom("S", ReadNameEnum(&Self::S, SoftMaskSubtypes()), WriteEnum(&Self::S, SoftMaskSubtypes()))
        .Required(ERR_PDF_SYNTAX)
        .Custom("G", ReadHandle(&Self::G, false), WriteHandle(&Self::G))
        .Required(ERR_PDF_SYNTAX)
        .Member("BC", &Self::BC)
        .Alternatives("TR", &Self::TRName, &Self::TR);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
