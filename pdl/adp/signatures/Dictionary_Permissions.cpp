/*
 * Binds three permission keys to signature handles; the header only forward-declares
 * Dictionary_Signature, so its header is included here.
 */
#include "pdl/adp/signatures/Dictionary_Permissions.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Permissions)
{
    return Schema<Self>().Member("DocMDP", &Self::DocMDP).Member("UR", &Self::UR).Member("UR3", &Self::UR3);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
