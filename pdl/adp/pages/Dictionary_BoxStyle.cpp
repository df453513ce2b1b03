/*
 * Maps /W and /S to their handles; neither key is given a default or range here.
 */
#include "pdl/adp/pages/Dictionary_BoxStyle.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_BoxStyle)
{
    return Schema<Self>()
        .Member("W", &Self::W)
        .Member("S", &Self::S);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
