#include "pdl/adp/Dictionary_Bead.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Bead)
{
    return Schema<Self>().Type({"Bead"});
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
