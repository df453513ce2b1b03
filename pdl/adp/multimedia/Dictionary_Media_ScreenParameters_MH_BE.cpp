#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters_MH_BE.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/multimedia/Dictionary_FloatingWindowParameters.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_ScreenParameters_MH_BE)
{
    return Schema<Self>()
        .Member("W", &Self::W)
        .Member("B", &Self::B)
        .Member("O", &Self::O)
        .Member("M", &Self::M)
        .Member("F", &Self::F);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
