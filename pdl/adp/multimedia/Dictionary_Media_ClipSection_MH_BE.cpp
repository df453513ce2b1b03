/*
 * Binds /B and /E to media offsets; neither is marked as required, so the schema accepts a section
 * with one end.
 */
#include "pdl/adp/multimedia/Dictionary_Media_ClipSection_MH_BE.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/multimedia/Dictionary_MediaOffset.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Media_ClipSection_MH_BE)
{
    return Schema<Self>()
        .Member("B", &Self::B)
        .Member("E", &Self::E);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
