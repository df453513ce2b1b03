#pragma once
// A font descriptor: the name, style, metrics and flags of a font and the
// streams of its embedded program.
#include <array>
#include <cstdint>
#include <string>

#include "pdl/adp/KeptAsRead.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Dictionary;
class ByteString;
class Dictionary_FontDescriptor_CIDFonts_Style;
class Name;
class Number;
class Rectangle;
class Stream;
class Stream_FontFile;

class Dictionary_FontDescriptor : public TypedDictionary<Dictionary_FontDescriptor> {
    PDL_ADP_TYPED(Dictionary_FontDescriptor)
    // The /FD dictionary of a CIDFont's descriptor: descriptors by name.
    typedef Dictionary<Memory::SwapablePtr<Dictionary_FontDescriptor> > FDDictionary;

    std::string FontName;
    Memory::SwapablePtr<ByteString> FontFamily;
    Memory::SwapablePtr<Name> FontStretch;
    Memory::SwapablePtr<Number> FontWeight;
    // The bits as the PDF standard numbers them; not interpreted here.
    std::uint32_t Flags = 0;
    // Its corners in order; a direct array of numbers is written back as
    // read while the box holds what was read from it (corners from the
    // upper one among them).
    Memory::SwapablePtr<Rectangle> FontBBox;
    KeptAsRead<std::array<double, 4> > FontBBox_AsRead;
    Memory::SwapablePtr<Number> ItalicAngle;
    Memory::SwapablePtr<Number> Ascent;
    Memory::SwapablePtr<Number> Descent;
    Memory::SwapablePtr<Number> Leading;
    Memory::SwapablePtr<Number> CapHeight;
    Memory::SwapablePtr<Number> XHeight;
    Memory::SwapablePtr<Number> StemV;
    Memory::SwapablePtr<Number> StemH;
    Memory::SwapablePtr<Number> AvgWidth;
    Memory::SwapablePtr<Number> MaxWidth;
    Memory::SwapablePtr<Number> MissingWidth;
    Memory::SwapablePtr<Stream_FontFile> FontFile;
    Memory::SwapablePtr<Stream_FontFile> FontFile2;
    Memory::SwapablePtr<Stream_FontFile> FontFile3;
    // The bytes of the string.
    std::string CharSet;
    Memory::SwapablePtr<Dictionary_FontDescriptor_CIDFonts_Style> Style;
    Memory::SwapablePtr<Name> Lang;
    Memory::SwapablePtr<FDDictionary> FD;
    Memory::SwapablePtr<Stream> CIDSet;
};

typedef Dictionary_FontDescriptor::Ptr Dictionary_FontDescriptorPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
