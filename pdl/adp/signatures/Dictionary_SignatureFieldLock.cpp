/*
 * Binds the lock's Type and Action to name handles; neither is required nor checked here.
 */
#include "pdl/adp/signatures/Dictionary_SignatureFieldLock.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_SignatureFieldLock)
{
    return Schema<Self>().Member("Type", &Self::Type).Member("Action", &Self::Action);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
