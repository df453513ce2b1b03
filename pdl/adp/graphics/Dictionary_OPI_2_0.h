#pragma once
// An OPI 2.0 dictionary. Nothing is checked. The entries without a member
// (/Tags, /Size, /IncludedImageDimensions, an /Inks array) are kept as read
// and written back unchanged.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class ByteString;
class Dictionary_FileSpecification;
class Name;
class Number;
class Rectangle;
class String;

class Dictionary_OPI_2_0 : public TypedDictionary<Dictionary_OPI_2_0> {
    PDL_ADP_TYPED(Dictionary_OPI_2_0)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Number> Version;
    // /F as a file specification dictionary, or as a string (written when
    // both are set).
    Memory::SwapablePtr<Dictionary_FileSpecification> F;
    Memory::SwapablePtr<String> FString;
    Memory::SwapablePtr<ByteString> MainImage;
    Memory::SwapablePtr<Rectangle> CropRect;
    Memory::SwapablePtr<Boolean> Overprint;
    // /Inks given as a name (read with resolve).
    Memory::SwapablePtr<Name> Inks;
    Memory::SwapablePtr<Number> IncludedImageQuality;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
