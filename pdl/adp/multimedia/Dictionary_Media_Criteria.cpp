/*
 * Binds each criterion to its own field without marking any as required. Flags and the integer /R
 * use simple value types, /D and /Z are nested dictionaries, and /V, /P and /L are arrays, of
 * software identifiers, names and text strings in that order.
 */
#include "pdl/adp/multimedia/Dictionary_Media_Criteria.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/multimedia/Dictionary_MinimumBitDepth.h"
#include "pdl/adp/multimedia/Dictionary_MinimumScreenSize.h"
#include "pdl/adp/multimedia/Dictionary_SoftwareIdentifier.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_Criteria)
{
    return Schema<Self>()
        .Type({"MediaCriteria"})
        .Member("A", &Self::A)
        .Member("C", &Self::C)
        .Member("O", &Self::O)
        .Member("S", &Self::S)
        .Member("R", &Self::R)
        .Member("D", &Self::D)
        .Member("Z", &Self::Z)
        .Member("V", &Self::V)
        .Member("P", &Self::P)
        .Member("L", &Self::L);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
