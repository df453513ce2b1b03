#pragma once
// A font dictionary of any kind: Type 1, multiple master, TrueType, Type 3 and
// composite (Type 0). Every entry any of them uses is a member; nothing checks
// that an entry belongs to the subtype.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CID_Font;
class Dictionary_Encoding;
class Dictionary_FontDescriptor;
class Dictionary_Resource;
class Stream;
class Stream_CMap;
class Stream_Font_ToUnicode;

class Dictionary_Font : public TypedDictionary<Dictionary_Font> {
    PDL_ADP_TYPED(Dictionary_Font)
    enum class Subtype : std::uint32_t { Type1 = 0, MMType1 = 1, TrueType = 2, Type3 = 3, Type0 = 4 };

    Subtype subtype = Subtype::Type1;
    std::string BaseFont;
    // /Encoding as a name: a predefined encoding of a simple font, a
    // predefined CMap of a Type0 font.
    std::string Encoding;
    Memory::SwapablePtr<Stream_Font_ToUnicode> ToUnicode;
    std::string Name;
    std::uint8_t FirstChar = 0;
    std::uint8_t LastChar = 255;
    // As read; nothing relates their number to FirstChar and LastChar.
    std::vector<double> Widths;
    Memory::SwapablePtr<Dictionary_FontDescriptor> FontDescriptor;
    // /Encoding as a dictionary, or as an embedded CMap (Type0 fonts).
    Memory::SwapablePtr<Dictionary_Encoding> EncodingDictionary;
    Memory::SwapablePtr<Stream_CMap> EncodingCMap;
    // The CIDFonts in the order read: one in a well-formed Type0 font, of
    // which the font models use the first when there are more.
    std::vector<Memory::SwapablePtr<Dictionary_CID_Font> > DescendantFonts;
    // Type 3: lower-left x, y and upper-right x, y, ordered when read.
    std::array<double, 4> FontBBox = {{0, 0, 0, 0}};
    // Type 3: a b c d e f; all zero, not the identity, until read.
    std::array<double, 6> FontMatrix = {{0, 0, 0, 0, 0, 0}};
    // Type 3: the glyph procedures by name (CharProcs.Entries).
    Dictionary<Memory::SwapablePtr<Stream> > CharProcs;
    Memory::SwapablePtr<Dictionary_Resource> Resources;
};

typedef Dictionary_Font::Ptr Dictionary_FontPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
