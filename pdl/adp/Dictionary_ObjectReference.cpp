#include "pdl/adp/Dictionary_ObjectReference.h"

#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_ObjectReference)
{
    return Schema<Self>().Member("Type", &Self::Type).Member("Pg", &Self::Pg);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
