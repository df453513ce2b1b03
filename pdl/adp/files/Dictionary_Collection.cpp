#include "pdl/adp/files/Dictionary_Collection.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_CollectionSchema.h"
#include "pdl/adp/files/Dictionary_CollectionSort.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// The member Schema hides the class template inside the class.
PDL_ADP_SCHEMA(Dictionary_Collection)
{
    return ADP::Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Schema", &Self::Schema)
        .Member("D", &Self::D)
        .Member("View", &Self::View)
        .Member("Sort", &Self::Sort);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
