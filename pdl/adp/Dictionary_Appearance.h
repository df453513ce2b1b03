#pragma once
// An appearance dictionary: the normal, rollover and down appearances of an annotation or a widget.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Appearance : public TypedDictionary<Dictionary_Appearance> {
    PDL_ADP_TYPED(Dictionary_Appearance)
};

typedef Dictionary_Appearance::Ptr Dictionary_AppearancePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
