#pragma once
// A sound object (/Type /Sound): the samples as stream data, described by the
// sampling rate (/R, which must be there), channels, bits per sample,
// encoding and compression format.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Integer;
class Name;
class Number;

class Stream_Sound : public TypedStream<Stream_Sound> {
    PDL_ADP_TYPED(Stream_Sound)

    enum class E { Raw = 0, Signed = 1, muLaw = 2, ALaw = 3 };

    Memory::SwapablePtr<Number> R;
    Memory::SwapablePtr<Integer> C;
    Memory::SwapablePtr<Integer> B;
    E Encoding = E::Raw;
    Memory::SwapablePtr<Name> CO;
};

typedef Memory::SwapablePtr<Stream_Sound> Stream_SoundPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
