/*
 * Binds the six play settings, none marked as required. Each is held by pointer, so an unset entry
 * can be told from one that is zero or false.
 */
#include "pdl/adp/multimedia/Dictionary_Media_PlayParameters_MH_BE.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/multimedia/Dictionary_Media_Duration.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_PlayParameters_MH_BE)
{
    return Schema<Self>()
        .Member("V", &Self::V)
        .Member("C", &Self::C)
        .Member("F", &Self::F)
        .Member("D", &Self::D)
        .Member("A", &Self::A)
        .Member("RC", &Self::RC);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
