#include "pdl/adp/navigation/Dictionary_Bead.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/navigation/Dictionary_Thread.h"
#include "pdl/adp/pages/Dictionary_Page.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Bead)
{
    return Schema<Self>()
        .Type({"Bead"})
        .Member("T", &Self::T)
        .Member("N", &Self::N)
        .Member("V", &Self::V)
        .Member("P", &Self::P)
        .Member("R", &Self::R);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
