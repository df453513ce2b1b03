#include "pdl/adp/Dictionary_Movie.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Movie)
{
    return Schema<Self>();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
