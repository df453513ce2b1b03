#pragma once
// A metadata stream: /Type /Metadata and /Subtype /XML, both required. Its
// entries are kept as read; its members come with the document-level classes.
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
