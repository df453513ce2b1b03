/*
 * Maps a halftone dictionary or stream to its class through a schema with one checked entry, the
 * type number, and one plain one, the name.
 */
#include "pdl/adp/graphics/Halftone.h"

#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/graphics/GraphicsRows.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

bool ReadHalftoneType(Halftone& halftone, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::int64_t number = 0;
    if (!GetInteger(document, value, number, false))
        return false;
    // A value that is no number has already returned false, leaving the field as it was; a number
    // such as 2 or 7 throws instead.
    if (number != 1 && number != 5 && number != 6 && number != 10 && number != 16)
        PDL_THROW(ERR_PDF_SYNTAX);
    halftone.HalftoneType = static_cast<std::int32_t>(number);
    return true;
}

// A type of 0 gives a null object, so no /HalftoneType 0 is written.
COS::ObjectPtr WriteType(const Halftone& halftone)
{
    return halftone.HalftoneType ? MakeInteger(halftone.HalftoneType) : COS::ObjectPtr();
}

} // namespace

PDL_ADP_SCHEMA(Halftone)
{
    return Schema<Self>()
        .Type({"Halftone"})
        .Custom("HalftoneType", ReadHalftoneType, WriteType)
        .Member("HalftoneName", &Self::HalftoneName);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
