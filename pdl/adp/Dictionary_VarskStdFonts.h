#pragma once
// The library's private list of standard fonts added to a document
// (/Type /VarskStdFonts, required).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_VarskStdFonts : public TypedDictionary<Dictionary_VarskStdFonts> {
    PDL_ADP_TYPED(Dictionary_VarskStdFonts)
};

typedef Dictionary_VarskStdFonts::Ptr Dictionary_VarskStdFontsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
