#pragma once
// The process dictionary of DeviceN attributes: the process colour space and
// the names of its components.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ColorSpace;
class Name;

class Dictionary_CS_DeviceN_Process : public TypedDictionary<Dictionary_CS_DeviceN_Process> {
    PDL_ADP_TYPED(Dictionary_CS_DeviceN_Process)

    // Read with resolve: a reference is taken only when it names a colour
    // space (a name or an array).
    Memory::SwapablePtr<ADP::ColorSpace> ColorSpace;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Name> > > Components;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
