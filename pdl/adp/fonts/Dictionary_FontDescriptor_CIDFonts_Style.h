#pragma once
// The /Style of a CIDFont's descriptor.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class String;

class Dictionary_FontDescriptor_CIDFonts_Style : public TypedDictionary<Dictionary_FontDescriptor_CIDFonts_Style> {
    PDL_ADP_TYPED(Dictionary_FontDescriptor_CIDFonts_Style)

    Memory::SwapablePtr<String> Panose;
};

typedef Dictionary_FontDescriptor_CIDFonts_Style::Ptr Dictionary_FontDescriptor_CIDFonts_StylePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
