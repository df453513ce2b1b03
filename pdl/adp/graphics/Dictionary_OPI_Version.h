#pragma once
// The /OPI entry of an image or form XObject: the OPI dictionaries by version.
// Other keys are kept as read.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OPI_1_3;
class Dictionary_OPI_2_0;

class Dictionary_OPI_Version : public TypedDictionary<Dictionary_OPI_Version> {
    PDL_ADP_TYPED(Dictionary_OPI_Version)

    // Under "1.3" and "2.0"; both may be set.
    Memory::SwapablePtr<Dictionary_OPI_1_3> OPI_1_3;
    Memory::SwapablePtr<Dictionary_OPI_2_0> OPI_2_0;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
