#pragma once
// A soft-mask dictionary (/SMask of a graphics state): the mask's subtype,
// its transparency group and the backdrop colour and transfer function.
#include <cstdint>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Function;
class Name;
class Number;
class Stream_XObject_Form;

class Dictionary_SoftMask : public TypedDictionary<Dictionary_SoftMask> {
    PDL_ADP_TYPED(Dictionary_SoftMask)

    enum class Subtype : std::int32_t { alpha = 0, luminosity = 1 };

    // Required when read.
    Subtype S = Subtype::alpha;
    // Required when read; a value that is no form leaves it empty (no error).
    // A form set here must be an indirect object before the mask is written.
    Memory::SwapablePtr<Stream_XObject_Form> G;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Number> > > BC;
    // /TR as a function, or as a name such as Identity (written when both
    // are set).
    Memory::SwapablePtr<Function> TR;
    Memory::SwapablePtr<Name> TRName;
};

typedef Dictionary_SoftMask::Ptr Dictionary_SoftMaskPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
