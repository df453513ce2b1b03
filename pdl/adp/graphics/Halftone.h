#pragma once
// A halftone: the /HT of a graphics state parameter dictionary, a dictionary
// (types 1 and 5) or a stream (types 6, 10 and 16). Only the type and the
// name are read; every other entry, and a stream's threshold data, is kept
// as read and written back unchanged. The type records are there for whoever
// builds a halftone: they are neither read nor written.
#include <cstdint>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class ByteString;
class Function;
class Integer;
class Name;
class Number;

class Halftone : public TypedDictionaryOrStream<Halftone> {
    PDL_ADP_TYPED(Halftone)

    struct TType1 {
        Memory::SwapablePtr<Number> Frequency;
        Memory::SwapablePtr<Number> Angle;
        Memory::SwapablePtr<Function> SpotFunction;
        Memory::SwapablePtr<Name> SpotFunctionName;
        Memory::SwapablePtr<Boolean> AccurateScreens;
        Memory::SwapablePtr<Function> TransferFunction;
        Memory::SwapablePtr<Name> TransferFunctionName;
    };
    struct TType5 {
        // Keyed by colourant name.
        Memory::SwapablePtr<Dictionary<Memory::SwapablePtr<Halftone> > > Colorants;
        Memory::SwapablePtr<Halftone> Default;
    };
    struct TType6 {
        Memory::SwapablePtr<Integer> Width;
        Memory::SwapablePtr<Integer> Height;
        Memory::SwapablePtr<Function> TransferFunction;
        Memory::SwapablePtr<Name> TransferFunctionName;
    };
    struct TType10 {
        Memory::SwapablePtr<Integer> Xsquare;
        Memory::SwapablePtr<Integer> Ysquare;
        Memory::SwapablePtr<Function> TransferFunction;
        Memory::SwapablePtr<Name> TransferFunctionName;
    };
    struct TType16 {
        Memory::SwapablePtr<Integer> Width;
        Memory::SwapablePtr<Integer> Height;
        Memory::SwapablePtr<Integer> Width2;
        Memory::SwapablePtr<Integer> Height2;
        Memory::SwapablePtr<Function> TransferFunction;
        Memory::SwapablePtr<Name> TransferFunctionName;
    };

    // 1, 5, 6, 10 or 16; 0 when /HalftoneType is absent or not a number. A
    // number outside the five is refused (kept as read, with a warning).
    std::int32_t HalftoneType = 0;
    Memory::SwapablePtr<ByteString> HalftoneName;
    TType1 Type1;
    TType5 Type5;
    TType6 Type6;
    TType10 Type10;
    TType16 Type16;
};

typedef Halftone::Ptr HalftonePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
