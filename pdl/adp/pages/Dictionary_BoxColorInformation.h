#pragma once
// A page's /BoxColorInfo: one box style for each of the crop, bleed, trim and
// art boxes.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_BoxStyle;

class Dictionary_BoxColorInformation : public TypedDictionary<Dictionary_BoxColorInformation> {
    PDL_ADP_TYPED(Dictionary_BoxColorInformation)

    Memory::SwapablePtr<Dictionary_BoxStyle> CropBox;
    Memory::SwapablePtr<Dictionary_BoxStyle> BleedBox;
    Memory::SwapablePtr<Dictionary_BoxStyle> TrimBox;
    Memory::SwapablePtr<Dictionary_BoxStyle> ArtBox;
};

typedef Dictionary_BoxColorInformation::Ptr Dictionary_BoxColorInformationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
