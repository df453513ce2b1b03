#include "pdl/adp/Dictionary_Rendition_MH_BE.h"

#include "pdl/adp/Dictionary_Media_Criteria.h"
#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Rendition_MH_BE)
{
    return Schema<Self>()
        .Member("C", &Self::C);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
