#pragma once
// An article thread: its first bead and its information dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Bead;
class Dictionary_DocumentInformation;

class Dictionary_Thread : public TypedDictionary<Dictionary_Thread> {
    PDL_ADP_TYPED(Dictionary_Thread)

    Memory::SwapablePtr<Dictionary_Bead> F;
    Memory::SwapablePtr<Dictionary_DocumentInformation> I;
};

typedef Dictionary_Thread::Ptr Dictionary_ThreadPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
