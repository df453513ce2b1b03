#pragma once
// A page's /SeparationInfo: the pages that are separations of one composite
// page, the colorant of this one and its colour space. Carried from reading to
// writing; nothing behind its links is read.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ColorSpace;
class Dictionary_Page;
class Name;
class String;

class Dictionary_Separation : public TypedDictionary<Dictionary_Separation> {
    PDL_ADP_TYPED(Dictionary_Separation)

    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_Page> > > Pages;
    // /DeviceColorant as a name or a string.
    Memory::SwapablePtr<Name> DeviceColorantName;
    Memory::SwapablePtr<String> DeviceColorantString;
    Memory::SwapablePtr<ADP::ColorSpace> ColorSpace;
};

typedef Dictionary_Separation::Ptr Dictionary_SeparationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
