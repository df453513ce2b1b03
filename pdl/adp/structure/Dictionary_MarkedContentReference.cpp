/*
 * Ties four entries to members, none required and /Type unchecked, so a dictionary of another kind
 * can be taken too; ReadK therefore tries the element class before this one.
 */
#include "pdl/adp/structure/Dictionary_MarkedContentReference.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/pages/Dictionary_Page.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_MarkedContentReference)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Pg", &Self::Pg)
        .Member("Stm", &Self::Stm)
        .Member("MCID", &Self::MCID);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
