#include "pdl/adp/Dictionary_OC_Group.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_OC_Group)
{
    return Schema<Self>().Type({"OCG"}, NameRule::Listed, NameRule::Listed);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
