#pragma once
// An output intent dictionary.
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_PDF_X_OutputIntent : public TypedDictionary<Dictionary_PDF_X_OutputIntent> {
    PDL_ADP_TYPED(Dictionary_PDF_X_OutputIntent)
};

typedef Dictionary_PDF_X_OutputIntent::Ptr Dictionary_PDF_X_OutputIntentPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
