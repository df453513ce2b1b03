#pragma once
// The optional-content properties dictionary (/OCProperties).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Properties : public TypedDictionary<Dictionary_OC_Properties> {
    PDL_ADP_TYPED(Dictionary_OC_Properties)
};

typedef Dictionary_OC_Properties::Ptr Dictionary_OC_PropertiesPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
