#include "pdl/adp/Dictionary_Media_ClipSection_MH_BE.h"

#include "pdl/adp/Dictionary_MediaOffset.h"
#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_ClipSection_MH_BE)
{
    return Schema<Self>()
        .Member("B", &Self::B)
        .Member("E", &Self::E);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
