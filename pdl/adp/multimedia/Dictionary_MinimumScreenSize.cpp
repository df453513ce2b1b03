#include "pdl/adp/multimedia/Dictionary_MinimumScreenSize.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_MinimumScreenSize)
{
    return Schema<Self>()
        .Type({"MinScreenSize"})
        .Member("V", &Self::V).Present(ERR_PDF_SYNTAX)
        .Member("M", &Self::M).OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
