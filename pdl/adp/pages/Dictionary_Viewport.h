#pragma once
// One viewport of a page: a region with an optional name and measure
// dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Measure;
class Name;
class Rectangle;
class String;

class Dictionary_Viewport : public TypedDictionary<Dictionary_Viewport> {
    PDL_ADP_TYPED(Dictionary_Viewport)

    // Held as read; not tested.
    Memory::SwapablePtr<ADP::Name> Type;
    Memory::SwapablePtr<Rectangle> BBox;
    Memory::SwapablePtr<String> Name;
    Memory::SwapablePtr<Dictionary_Measure> Measure;
};

typedef Dictionary_Viewport::Ptr Dictionary_ViewportPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
