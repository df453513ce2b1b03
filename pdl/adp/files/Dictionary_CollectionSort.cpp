#include "pdl/adp/files/Dictionary_CollectionSort.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// The lists come first among the alternatives: the first member set is the
// one written.
PDL_ADP_SCHEMA(Dictionary_CollectionSort)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Alternatives("S", &Self::SArray, &Self::S)
        .Alternatives("A", &Self::AArray, &Self::A);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
