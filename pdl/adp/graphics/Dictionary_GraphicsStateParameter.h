#pragma once
// A graphics state parameter dictionary (/Type /ExtGState). One member per
// entry, and one per kind of value where an entry takes several (a transfer
// function given as a function, an array of functions or a name). Nothing is
// range-checked and no PDF default is filled in: an empty member means an
// absent entry.
#include <string>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Dictionary_Font;
class Dictionary_SoftMask;
class Function;
class Halftone;
class Integer;
class Name;
class Number;

class Dictionary_GraphicsStateParameter : public TypedDictionary<Dictionary_GraphicsStateParameter> {
    PDL_ADP_TYPED(Dictionary_GraphicsStateParameter)

    // The blend-mode names of PDF.
    struct BlendMode {
        static const std::string normal;
        static const std::string multiply;
        static const std::string screen;
        static const std::string overlay;
        static const std::string darken;
        static const std::string lighten;
        static const std::string colorDodge;
        static const std::string colorBurn;
        static const std::string hardLight;
        static const std::string softLight;
        static const std::string difference;
        static const std::string exclusion;
        static const std::string hue;
        static const std::string saturation;
        static const std::string color;
        // "Luminosity".
        static const std::string luminocity;
        static const std::string compatible;
    };

    typedef FixedArray2<Memory::SwapablePtr<Array<Memory::SwapablePtr<Number> > >, Memory::SwapablePtr<Number> >
        DashPattern;
    typedef FixedArray2<Memory::SwapablePtr<Dictionary_Font>, Memory::SwapablePtr<Number> > FontAndSize;
    typedef Array<Memory::SwapablePtr<ADP::Function> > Functions;

    Memory::SwapablePtr<Number> LW;
    Memory::SwapablePtr<Integer> LC;
    Memory::SwapablePtr<Integer> LJ;
    Memory::SwapablePtr<Number> ML;
    // [dash array, phase].
    Memory::SwapablePtr<DashPattern> D;
    Memory::SwapablePtr<Name> RI;
    Memory::SwapablePtr<Boolean> OP;
    Memory::SwapablePtr<Boolean> op;
    Memory::SwapablePtr<Integer> OPM;
    // [font, size].
    Memory::SwapablePtr<FontAndSize> Font;
    // Where an entry has several members the reader fills at most one; the
    // writer writes the last one set, in member order.
    Memory::SwapablePtr<ADP::Function> BG;
    Memory::SwapablePtr<ADP::Function> BG2;
    Memory::SwapablePtr<Name> BG2Name;
    Memory::SwapablePtr<ADP::Function> UCR;
    Memory::SwapablePtr<ADP::Function> UCR2;
    Memory::SwapablePtr<Name> UCR2Name;
    Memory::SwapablePtr<ADP::Function> TR;
    Memory::SwapablePtr<Functions> TRArray;
    Memory::SwapablePtr<Name> TRName;
    Memory::SwapablePtr<ADP::Function> TR2;
    Memory::SwapablePtr<Functions> TR2Array;
    Memory::SwapablePtr<Name> TR2Name;
    Memory::SwapablePtr<Halftone> HT;
    Memory::SwapablePtr<Name> HTName;
    Memory::SwapablePtr<Number> FL;
    Memory::SwapablePtr<Number> SM;
    Memory::SwapablePtr<Boolean> SA;
    // The blend modes in the order given: a viewer takes the first it knows.
    // One is written as a name, more as an array.
    std::vector<std::string> BM;
    Memory::SwapablePtr<Dictionary_SoftMask> SMask;
    Memory::SwapablePtr<Name> SMaskName;
    Memory::SwapablePtr<Number> CA;
    Memory::SwapablePtr<Number> ca;
    Memory::SwapablePtr<Boolean> AIS;
    Memory::SwapablePtr<Boolean> TK;
};

typedef Dictionary_GraphicsStateParameter::Ptr Dictionary_GraphicsStateParameterPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
