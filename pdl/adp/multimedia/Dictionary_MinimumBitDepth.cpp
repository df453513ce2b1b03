#include "pdl/adp/multimedia/Dictionary_MinimumBitDepth.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_MinimumBitDepth)
{
    return Schema<Self>()
        .Type({"MinBitDepth"})
        .Member("V", &Self::V).Required(ERR_PDF_SYNTAX)
        .Member("M", &Self::M).OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
