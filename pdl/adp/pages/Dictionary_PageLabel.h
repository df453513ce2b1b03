#pragma once
// A page label dictionary (a value of the catalog's /PageLabels number tree):
// the numbering style, prefix and first number of the labels of a run of
// pages. /Type /PageLabel is optional on reading and always written.
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class TextString;

class Dictionary_PageLabel : public TypedDictionary<Dictionary_PageLabel> {
    PDL_ADP_TYPED(Dictionary_PageLabel)
    enum class NumberingStyle : std::int32_t {
        NoNumbering = 0,
        Decimal = 1,
        UpperRoman = 2,
        LowerRoman = 3,
        UpperAlpha = 4,
        LowerAlpha = 5
    };

    NumberingStyle S = NumberingStyle::NoNumbering;
    Memory::SwapablePtr<TextString> P;
    // At least 1; 1 writes nothing. A file's value below 1 is kept as read.
    std::uint32_t St = 1;
};

typedef Dictionary_PageLabel::Ptr Dictionary_PageLabelPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
