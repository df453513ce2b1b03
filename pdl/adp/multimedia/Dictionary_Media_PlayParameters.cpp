/*
 * Binds the players and two settings dictionaries of one shared type. /MH and /BE differ only in
 * the field that receives them, and no entry is marked as required.
 */
#include "pdl/adp/multimedia/Dictionary_Media_PlayParameters.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayParameters_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Media_Players.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_PlayParameters)
{
    return Schema<Self>()
        .Type({"MediaPlayParams"})
        .Member("PL", &Self::PL)
        .Member("MH", &Self::MH)
        .Member("BE", &Self::BE);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
