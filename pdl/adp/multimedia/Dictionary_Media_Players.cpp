#include "pdl/adp/multimedia/Dictionary_Media_Players.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayerInfo.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_Players)
{
    return Schema<Self>()
        .Type({"MediaPlayers"})
        .Member("MU", &Self::MU)
        .Member("A", &Self::A)
        .Member("NU", &Self::NU);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
