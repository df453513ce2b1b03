/*
 * Connects the keys of an output intent to its fields. OmitDefault and Required each qualify the
 * member just before them, so moving a row means moving its qualifier along with it.
 */
#include "pdl/adp/colors/Dictionary_PDF_X_OutputIntent.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_PDF_X_OutputIntent)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("S", &Self::S)
        .Member("OutputCondition", &Self::OutputCondition).OmitDefault()
        .Member("OutputConditionIdentifier", &Self::OutputConditionIdentifier).Required(ERR_PDF_STRUCTURE)
        .Member("RegistryName", &Self::RegistryName).OmitDefault()
        .Member("Info", &Self::Info)
        .Member("DestOutputProfile", &Self::DestOutputProfile);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
