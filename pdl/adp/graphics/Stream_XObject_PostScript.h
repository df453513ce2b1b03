#pragma once
// A PostScript XObject: its data is the PostScript fragment.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream;

class Stream_XObject_PostScript : public TypedStream<Stream_XObject_PostScript> {
    PDL_ADP_TYPED(Stream_XObject_PostScript)

    Memory::SwapablePtr<Stream> Level1;
};

typedef Stream_XObject_PostScript::Ptr Stream_XObject_PostScriptPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
