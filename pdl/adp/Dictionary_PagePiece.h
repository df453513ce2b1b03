#pragma once
// A page-piece dictionary (/PieceInfo): application data by application name.
// Its entries are kept as read and written back unchanged until its members
// are modelled.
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
