#pragma once
// The attributes dictionary of a DeviceN colour space (the fifth element of
// its array). Nothing is checked across entries.
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ColorSpace;
class Dictionary_CS_DeviceN_MixingHints;
class Dictionary_CS_DeviceN_Process;
class Name;

class Dictionary_CS_DeviceN_Attributes : public TypedDictionary<Dictionary_CS_DeviceN_Attributes> {
    PDL_ADP_TYPED(Dictionary_CS_DeviceN_Attributes)

    // DeviceN, NChannel or any other name, held unchanged.
    Memory::SwapablePtr<Name> Subtype;
    // Colourant name to colour space.
    Memory::SwapablePtr<Dictionary<Memory::SwapablePtr<ColorSpace> > > Colorants;
    Memory::SwapablePtr<Dictionary_CS_DeviceN_Process> Process;
    Memory::SwapablePtr<Dictionary_CS_DeviceN_MixingHints> MixingHints;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
