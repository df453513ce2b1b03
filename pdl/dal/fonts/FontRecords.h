#pragma once
// The catalog's private records of the fonts the library added, for the
// layer's font code: the member of VarskStdFonts that holds a standard font,
// and appending an item to VarskSysFonts.
#include "pdl/adp/fonts/Array_VarskSysFonts.h"
#include "pdl/adp/fonts/Dictionary_VarskStdFonts.h"
#include "pdl/dal/StandardFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Font> ADP::Dictionary_VarskStdFonts::*StdFontSlotPtr;

// A value outside 0 to 13: "PDL::ERR_WRONG_PARAM" with the value.
StdFontSlotPtr StdFontSlot(StandardFont font);

class Core;

// Appends the item to the catalog's VarskSysFonts, made first (direct) when
// the catalog has none; the array, or the catalog holding it, is marked
// modified. No catalog: "PDL::ERR_INCONSISTENCY".
void AppendSysFont(Core& core, const ADP::Array_VarskSysFonts::Item& item);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
