#include "pdl/adp/navigation/Dictionary_NavigationNode.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_NavigationNode)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Next", &Self::Next)
        .Member("Prev", &Self::Prev)
        .Member("Dur", &Self::Dur);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
