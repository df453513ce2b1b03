#pragma once
// A form XObject (/Type /XObject and /Subtype /Form, both optional).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_XObject_Form : public TypedStream<Stream_XObject_Form> {
    PDL_ADP_TYPED(Stream_XObject_Form)
};

typedef Stream_XObject_Form::Ptr Stream_XObject_FormPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
