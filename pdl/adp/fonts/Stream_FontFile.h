#pragma once
// An embedded font program (/FontFile, /FontFile2 or /FontFile3 of a font
// descriptor); its decoded data is the program.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Integer;
class Name;
class Stream_Metadata;

class Stream_FontFile : public TypedStream<Stream_FontFile> {
    PDL_ADP_TYPED(Stream_FontFile)

    Memory::SwapablePtr<Integer> Length1;
    Memory::SwapablePtr<Integer> Length2;
    Memory::SwapablePtr<Integer> Length3;
    // Any name: "Type1C", "CIDFontType0C", "OpenType".
    Memory::SwapablePtr<Name> Subtype;
    Memory::SwapablePtr<Stream_Metadata> Metadata;
};

typedef Stream_FontFile::Ptr Stream_FontFilePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
