#pragma once
// A destination dictionary: /D with the destination, and no /S.
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Destination : public TypedDictionary<Dictionary_Destination> {
    PDL_ADP_TYPED(Dictionary_Destination)
};

typedef Dictionary_Destination::Ptr Dictionary_DestinationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
