#pragma once
// The catalog's private dictionary of the standard fonts this library added to
// the document: one slot per standard font.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Font;

class Dictionary_VarskStdFonts : public TypedDictionary<Dictionary_VarskStdFonts> {
    PDL_ADP_TYPED(Dictionary_VarskStdFonts)

    // In the order of the standard-font numbers 0 to 13.
    Memory::SwapablePtr<Dictionary_Font> TimesRoman;
    Memory::SwapablePtr<Dictionary_Font> TimesBold;
    Memory::SwapablePtr<Dictionary_Font> TimesItalic;
    Memory::SwapablePtr<Dictionary_Font> TimesBoldItalic;
    Memory::SwapablePtr<Dictionary_Font> Helvetica;
    Memory::SwapablePtr<Dictionary_Font> HelveticaBold;
    Memory::SwapablePtr<Dictionary_Font> HelveticaOblique;
    Memory::SwapablePtr<Dictionary_Font> HelveticaBoldOblique;
    Memory::SwapablePtr<Dictionary_Font> Courier;
    Memory::SwapablePtr<Dictionary_Font> CourierBold;
    Memory::SwapablePtr<Dictionary_Font> CourierOblique;
    Memory::SwapablePtr<Dictionary_Font> CourierBoldOblique;
    Memory::SwapablePtr<Dictionary_Font> Symbol;
    Memory::SwapablePtr<Dictionary_Font> ZapfDingbats;
};

typedef Dictionary_VarskStdFonts::Ptr Dictionary_VarskStdFontsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
