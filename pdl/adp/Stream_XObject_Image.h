#pragma once
// An image XObject. Only the test of Create is modelled so far (/Type absent,
// /XObject or /Xobject; /Subtype /Image); every entry is kept as read.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_XObject_Image : public TypedStream<Stream_XObject_Image> {
    PDL_ADP_TYPED(Stream_XObject_Image)
};

typedef Memory::SwapablePtr<Stream_XObject_Image> Stream_XObject_ImagePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
