#pragma once
// A metadata stream (/Type /Metadata /Subtype /XML); its data is the XML
// packet.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_Metadata : public TypedStream<Stream_Metadata> {
    PDL_ADP_TYPED(Stream_Metadata)
};

typedef Stream_Metadata::Ptr Stream_MetadataPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
