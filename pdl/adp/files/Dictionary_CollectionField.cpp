#include "pdl/adp/files/Dictionary_CollectionField.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_CollectionField)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Subtype", &Self::Subtype)
        .Member("N", &Self::N)
        .Member("O", &Self::O)
        .Member("V", &Self::V)
        .Member("E", &Self::E);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
