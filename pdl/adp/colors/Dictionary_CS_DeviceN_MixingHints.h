#pragma once
// The mixing-hints dictionary of DeviceN attributes.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Function;
class Name;
class Number;

class Dictionary_CS_DeviceN_MixingHints : public TypedDictionary<Dictionary_CS_DeviceN_MixingHints> {
    PDL_ADP_TYPED(Dictionary_CS_DeviceN_MixingHints)

    // Colourant name to solidity.
    Memory::SwapablePtr<Dictionary<Memory::SwapablePtr<Number> > > Solidities;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Name> > > PrintingOrder;
    // Colourant name to dot-gain function.
    Memory::SwapablePtr<Dictionary<Memory::SwapablePtr<Function> > > DotGain;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
