#include "pdl/adp/multimedia/Dictionary_Rendition_MH_BE.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/multimedia/Dictionary_Media_Criteria.h"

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
