#pragma once
// A slideshow dictionary of an alternate presentation.
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Slideshow : public TypedDictionary<Dictionary_Slideshow> {
    PDL_ADP_TYPED(Dictionary_Slideshow)
};

typedef Dictionary_Slideshow::Ptr Dictionary_SlideshowPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
