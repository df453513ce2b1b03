#include "pdl/adp/Dictionary_CID_SystemInfo.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_CID_SystemInfo)
{
    return Schema<Self>()
        .Member("Registry", &Self::Registry).Required(ERR_PDF_STRUCTURE)
        .Member("Ordering", &Self::Ordering).Required(ERR_PDF_STRUCTURE)
        .Member("Supplement", &Self::Supplement).Required(ERR_PDF_STRUCTURE);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
