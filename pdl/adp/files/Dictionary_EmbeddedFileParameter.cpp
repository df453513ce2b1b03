#include "pdl/adp/files/Dictionary_EmbeddedFileParameter.h"

#include "pdl/adp/Date.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_MacOS_FileInformation.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_EmbeddedFileParameter)
{
    return Schema<Self>()
        .Member("Size", &Self::Size)
        .Member("CreationDate", &Self::CreationDate)
        .Member("ModDate", &Self::ModDate)
        .Member("Mac", &Self::Mac)
        .Member("CheckSum", &Self::CheckSum);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
