#include "pdl/adp/Dictionary_FloatingWindowParameters.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_FloatingWindowParameters)
{
    return Schema<Self>()
        .Type({"FWParams"});
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
