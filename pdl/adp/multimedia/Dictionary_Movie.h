#pragma once
// A movie dictionary: the movie file, its rotation and its poster (a flag, or
// an image stream).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Dictionary_FileSpecification;
class Integer;
class Stream;

class Dictionary_Movie : public TypedDictionary<Dictionary_Movie> {
    PDL_ADP_TYPED(Dictionary_Movie)

    Memory::SwapablePtr<Dictionary_FileSpecification> F;
    Memory::SwapablePtr<Integer> Rotate;
    Memory::SwapablePtr<Boolean> Poster;
    Memory::SwapablePtr<Stream> Poster_Stream;
};

typedef Memory::SwapablePtr<Dictionary_Movie> Dictionary_MoviePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
