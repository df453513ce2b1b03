#pragma once
// The external data (/ExData) of a markup annotation that marks up a 3D annotation.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;
class Dictionary_3D_View;
class Name;
class String;

class Dictionary_3D_AnnotationsMarkupExternalData : public TypedDictionary<Dictionary_3D_AnnotationsMarkupExternalData> {
    PDL_ADP_TYPED(Dictionary_3D_AnnotationsMarkupExternalData)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> Subtype;
    Memory::SwapablePtr<String> ThreeDA;
    Memory::SwapablePtr<Dictionary_3D_View> ThreeDV;
    Memory::SwapablePtr<ByteString> MD5;
};

typedef Memory::SwapablePtr<Dictionary_3D_AnnotationsMarkupExternalData> Dictionary_3D_AnnotationsMarkupExternalDataPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
