#pragma once
// A sound object.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_Sound : public TypedStream<Stream_Sound> {
    PDL_ADP_TYPED(Stream_Sound)
};

typedef Memory::SwapablePtr<Stream_Sound> Stream_SoundPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
