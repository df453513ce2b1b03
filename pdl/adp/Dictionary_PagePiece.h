#pragma once
// A page-piece dictionary (no /Type). Its entries are kept as read; its
// members come with the page classes.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_PagePiece : public TypedDictionary<Dictionary_PagePiece> {
    PDL_ADP_TYPED(Dictionary_PagePiece)
};

typedef Dictionary_PagePiece::Ptr Dictionary_PagePiecePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
