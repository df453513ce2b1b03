#pragma once
// A bead of an article thread: its thread, the next and previous beads of the
// thread's circular chain, its page and its rectangle. No link is followed
// while reading.
#include <array>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Page;
class Dictionary_Thread;

class Dictionary_Bead : public TypedDictionary<Dictionary_Bead> {
    PDL_ADP_TYPED(Dictionary_Bead)

    Memory::SwapablePtr<Dictionary_Thread> T;
    Memory::SwapablePtr<Dictionary_Bead> N;
    Memory::SwapablePtr<Dictionary_Bead> V;
    Memory::SwapablePtr<Dictionary_Page> P;
    // As stored; the corners are not reordered.
    std::array<double, 4> R = {{0, 0, 0, 0}};
};

typedef Dictionary_Bead::Ptr Dictionary_BeadPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
