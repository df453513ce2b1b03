#pragma once
// The mark information dictionary (/MarkInfo).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_MarkInformation : public TypedDictionary<Dictionary_MarkInformation> {
    PDL_ADP_TYPED(Dictionary_MarkInformation)
};

typedef Dictionary_MarkInformation::Ptr Dictionary_MarkInformationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
