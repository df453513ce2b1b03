#pragma once
// The minimum bit depth of a media criteria dictionary
// (/Type /MinBitDepth): /V bits on monitor /M.
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_MinimumBitDepth : public TypedDictionary<Dictionary_MinimumBitDepth> {
    PDL_ADP_TYPED(Dictionary_MinimumBitDepth)

    std::uint32_t V = 0;
    std::int32_t M = 0;
};

typedef Memory::SwapablePtr<Dictionary_MinimumBitDepth> Dictionary_MinimumBitDepthPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
