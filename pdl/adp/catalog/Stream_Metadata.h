#pragma once
// A metadata stream: an XML packet as the stream's data, under /Type
// /Metadata and /Subtype /XML (both required). The packet is carried as
// bytes, not parsed.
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
