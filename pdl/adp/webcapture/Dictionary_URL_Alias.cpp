#include "pdl/adp/webcapture/Dictionary_URL_Alias.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_URL_Alias)
{
    return Schema<Self>()
        .Member("U", &Self::U).Required(ERR_PDF_STRUCTURE);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
