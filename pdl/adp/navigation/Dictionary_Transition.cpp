#include "pdl/adp/navigation/Dictionary_Transition.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Transition)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("S", &Self::S)
        .Member("D", &Self::D)
        .Member("Dm", &Self::Dm)
        .Member("M", &Self::M)
        // The name wins when both are set.
        .Alternatives("Di", &Self::DiName, &Self::Di)
        .Member("SS", &Self::SS)
        .Member("B", &Self::B);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
