#pragma once
// The appearance characteristics of a widget: rotation, colours, captions and icons.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_AppearanceCharacteristics : public TypedDictionary<Dictionary_AppearanceCharacteristics> {
    PDL_ADP_TYPED(Dictionary_AppearanceCharacteristics)
};

typedef Dictionary_AppearanceCharacteristics::Ptr Dictionary_AppearanceCharacteristicsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
