#pragma once
// The minimum screen size of a media criteria dictionary
// (/Type /MinScreenSize): /V [width height] on monitor /M.
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Array;
class Integer;

class Dictionary_MinimumScreenSize : public TypedDictionary<Dictionary_MinimumScreenSize> {
    PDL_ADP_TYPED(Dictionary_MinimumScreenSize)

    Memory::SwapablePtr<Array<Memory::SwapablePtr<Integer> > > V;
    std::int32_t M = 0;
};

typedef Memory::SwapablePtr<Dictionary_MinimumScreenSize> Dictionary_MinimumScreenSizePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
