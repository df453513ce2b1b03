#pragma once
// The group attributes of a form XObject or a page (/Group). The only group
// subtype is Transparency; CS, I and K belong to it and are written only
// while S says so.
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class ColorSpace;

class Dictionary_GroupAttributes : public TypedDictionary<Dictionary_GroupAttributes> {
    PDL_ADP_TYPED(Dictionary_GroupAttributes)

    // `unset`: a new object, which is written with /Type alone.
    enum class Subtype : std::int32_t { unset = 0, transparency = 1 };

    // Required when read.
    Subtype S = Subtype::unset;
    // Read with resolve.
    Memory::SwapablePtr<ColorSpace> CS;
    Memory::SwapablePtr<Boolean> I;
    Memory::SwapablePtr<Boolean> K;
};

typedef Dictionary_GroupAttributes::Ptr Dictionary_GroupAttributesPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
