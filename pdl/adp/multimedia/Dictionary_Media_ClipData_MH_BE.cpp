/*
 * Binds the single /BU string with a strict row and leaves it out of the output at its default
 * value.
 */
#include "pdl/adp/multimedia/Dictionary_Media_ClipData_MH_BE.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_ClipData_MH_BE)
{
    return Schema<Self>()
        .Member("BU", &Self::BU).Strict().OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
