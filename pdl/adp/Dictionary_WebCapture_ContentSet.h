#pragma once
// A web-capture content set.
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_WebCapture_ContentSet : public TypedDictionary<Dictionary_WebCapture_ContentSet> {
    PDL_ADP_TYPED(Dictionary_WebCapture_ContentSet)
};

typedef Dictionary_WebCapture_ContentSet::Ptr Dictionary_WebCapture_ContentSetPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
