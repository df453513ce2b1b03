/*
 * Binds the identifier of a player, which must be present, and its /MH and /BE, which are held as
 * Stub objects without that demand.
 */
#include "pdl/adp/multimedia/Dictionary_Media_PlayerInfo.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/multimedia/Dictionary_SoftwareIdentifier.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_PlayerInfo)
{
    return Schema<Self>()
        .Type({"MediaPlayerInfo"})
        .Member("PID", &Self::PID).Present(ERR_PDF_SYNTAX)
        .Member("MH", &Self::MH)
        .Member("BE", &Self::BE);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
