/*
 * Maps /LastModified and /Private to their handles; the value headers are included because the
 * class header only forward-declares both types.
 */
#include "pdl/adp/pages/Dictionary_ApplicationData.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Stub.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_ApplicationData)
{
    return Schema<Self>()
        .Member("LastModified", &Self::LastModified)
        .Member("Private", &Self::Private);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
