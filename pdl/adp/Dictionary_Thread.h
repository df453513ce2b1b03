#pragma once
// An article thread.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Thread : public TypedDictionary<Dictionary_Thread> {
    PDL_ADP_TYPED(Dictionary_Thread)
};

typedef Memory::SwapablePtr<Dictionary_Thread> Dictionary_ThreadPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
