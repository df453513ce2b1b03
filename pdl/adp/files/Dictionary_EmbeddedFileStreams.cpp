#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/files/Stream_File.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_EmbeddedFileStreams)
{
    return Schema<Self>()
        .Member("F", &Self::F)
        .Member("UF", &Self::UF)
        .Member("DOS", &Self::DOS)
        .Member("Mac", &Self::Mac)
        .Member("Unix", &Self::Unix);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
