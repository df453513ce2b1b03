#include "pdl/adp/layers/Dictionary_UsageApplication.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_UsageApplication)
{
    return Schema<Self>().Member("Event", &Self::Event);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
