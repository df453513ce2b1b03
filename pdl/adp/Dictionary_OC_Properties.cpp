#include "pdl/adp/Dictionary_OC_Properties.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_OC_Properties)
{
    return Schema<Self>();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
