#include "pdl/adp/multimedia/Dictionary_SoftwareIdentifier.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_SoftwareIdentifier)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("U", &Self::U).Required(ERR_PDF_STRUCTURE)
        .Member("LI", &Self::LI)
        .Member("HI", &Self::HI);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
