#include "pdl/adp/Dictionary_OC_Membership.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_OC_Membership)
{
    return Schema<Self>().Type({"OCMD"}, NameRule::Listed, NameRule::Listed);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
