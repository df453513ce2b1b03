#pragma once
// An article thread (/Type /Thread, optional).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Thread : public TypedDictionary<Dictionary_Thread> {
    PDL_ADP_TYPED(Dictionary_Thread)
};

typedef Dictionary_Thread::Ptr Dictionary_ThreadPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
