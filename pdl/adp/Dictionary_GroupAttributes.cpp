#include "pdl/adp/Dictionary_GroupAttributes.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_GroupAttributes)
{
    return Schema<Self>()
        .Type({"Group"});
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
