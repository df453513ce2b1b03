#pragma once
// A slideshow of an alternate presentation: its type names and first
// resource. The resources name tree is kept as read.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;
class Name;

class Dictionary_Slideshow : public TypedDictionary<Dictionary_Slideshow> {
    PDL_ADP_TYPED(Dictionary_Slideshow)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> Subtype;
    Memory::SwapablePtr<ByteString> StartResource;
};

typedef Memory::SwapablePtr<Dictionary_Slideshow> Dictionary_SlideshowPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
