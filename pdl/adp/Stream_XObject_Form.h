#pragma once
// A form XObject.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_XObject_Form : public TypedStream<Stream_XObject_Form> {
    PDL_ADP_TYPED(Stream_XObject_Form)
};

typedef Memory::SwapablePtr<Stream_XObject_Form> Stream_XObject_FormPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
