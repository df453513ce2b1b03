#pragma once
// An embedded file stream: the file's contents as the stream's data, its MIME
// type (/Subtype) and its parameters (/Params). /Type /EmbeddedFile is
// optional on reading and always written.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_EmbeddedFileParameter;
class Name;

class Stream_File : public TypedStream<Stream_File> {
    PDL_ADP_TYPED(Stream_File)

    Memory::SwapablePtr<Name> Subtype;
    Memory::SwapablePtr<Dictionary_EmbeddedFileParameter> Params;
};

typedef Stream_File::Ptr Stream_FilePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
