#pragma once
// An OPI 1.3 dictionary. Nothing is checked: not /Type, not /Version, not
// which entries are there. The entries without a member (/Size, /CropFixed,
// /Position, /Resolution, /Color, /ImageType, /GrayMap, /Tags) are kept as
// read and written back unchanged.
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

class Dictionary_OPI_1_3 : public TypedDictionary<Dictionary_OPI_1_3> {
    PDL_ADP_TYPED(Dictionary_OPI_1_3)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Number> Version;
    // /F as a file specification dictionary, or as a string (written when
    // both are set).
    Memory::SwapablePtr<Dictionary_FileSpecification> F;
    Memory::SwapablePtr<String> FString;
    Memory::SwapablePtr<ByteString> ID;
    Memory::SwapablePtr<String> Comments;
    Memory::SwapablePtr<Rectangle> CropRect;
    Memory::SwapablePtr<Name> ColorType;
    Memory::SwapablePtr<Number> Tint;
    Memory::SwapablePtr<Boolean> Overprint;
    Memory::SwapablePtr<Boolean> Transparency;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
