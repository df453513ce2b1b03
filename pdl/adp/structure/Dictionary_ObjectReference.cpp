/*
 * Ties /Type and /Pg to members; as /Type is not checked, telling kinds apart is left to the
 * caller.
 */
#include "pdl/adp/structure/Dictionary_ObjectReference.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/pages/Dictionary_Page.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_ObjectReference)
{
    return Schema<Self>().Member("Type", &Self::Type).Member("Pg", &Self::Pg);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
