#pragma once
// A position in media (/Type /MediaOffset): a time (/S /T), a frame number
// (/S /F) or a named marker (/S /M); only the entry of the subtype is read
// and written.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Timespan;
class Integer;
class TextString;

class Dictionary_MediaOffset : public TypedDictionary<Dictionary_MediaOffset> {
    PDL_ADP_TYPED(Dictionary_MediaOffset)

    enum class Subtype { T = 0, F = 1, M = 2 };

    Subtype S = Subtype::T;
    Memory::SwapablePtr<Dictionary_Timespan> T;
    Memory::SwapablePtr<Integer> F;
    Memory::SwapablePtr<TextString> M;
};

typedef Memory::SwapablePtr<Dictionary_MediaOffset> Dictionary_MediaOffsetPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
