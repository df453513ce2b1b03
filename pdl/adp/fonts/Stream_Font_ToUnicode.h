#pragma once
// A font's /ToUnicode CMap stream; its decoded data is the CMap program.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_Font_ToUnicode : public TypedStream<Stream_Font_ToUnicode> {
    PDL_ADP_TYPED(Stream_Font_ToUnicode)

    // A further ToUnicode stream that this one builds on; a name under
    // /UseCMap is kept as read.
    Memory::SwapablePtr<Stream_Font_ToUnicode> UseCMap;
};

typedef Stream_Font_ToUnicode::Ptr Stream_Font_ToUnicodePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
