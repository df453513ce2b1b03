#include "pdl/adp/files/Dictionary_MacOS_FileInformation.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_MacOS_FileInformation)
{
    return Schema<Self>()
        .Member("Subtype", &Self::Subtype)
        .Member("Creator", &Self::Creator)
        .Member("ResFork", &Self::ResFork);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
