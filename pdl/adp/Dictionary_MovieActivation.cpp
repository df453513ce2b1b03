#include "pdl/adp/Dictionary_MovieActivation.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_MovieActivation)
{
    return Schema<Self>();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
