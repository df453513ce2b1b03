#pragma once
// A rendition dictionary (/Type /Rendition, optional).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Rendition : public TypedDictionary<Dictionary_Rendition> {
    PDL_ADP_TYPED(Dictionary_Rendition)
};

typedef Dictionary_Rendition::Ptr Dictionary_RenditionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
