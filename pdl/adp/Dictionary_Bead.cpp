#include "pdl/adp/Dictionary_Bead.h"

#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Dictionary_Thread.h"
#include "pdl/adp/Schema.h"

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
