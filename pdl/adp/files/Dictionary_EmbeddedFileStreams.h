#pragma once
// The embedded file streams of a file specification (/EF), one per file name
// key of the specification. Two keys may name one stream.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_File;

class Dictionary_EmbeddedFileStreams : public TypedDictionary<Dictionary_EmbeddedFileStreams> {
    PDL_ADP_TYPED(Dictionary_EmbeddedFileStreams)

    // Written as references only: the streams must be indirect objects.
    Memory::SwapablePtr<Stream_File> F;
    Memory::SwapablePtr<Stream_File> UF;
    Memory::SwapablePtr<Stream_File> DOS;
    Memory::SwapablePtr<Stream_File> Mac;
    Memory::SwapablePtr<Stream_File> Unix;
};

typedef Dictionary_EmbeddedFileStreams::Ptr Dictionary_EmbeddedFileStreamsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
