#include "pdl/adp/Dictionary_StructureTreeRoot.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_StructureTreeRoot)
{
    return Schema<Self>().Type({"StructTreeRoot"}, NameRule::Listed, NameRule::Listed);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
