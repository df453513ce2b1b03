#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters_MH_BE.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_ScreenParameters)
{
    return Schema<Self>()
        .Type({"MediaScreenParams"})
        .Member("MH", &Self::MH)
        .Member("BE", &Self::BE);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
