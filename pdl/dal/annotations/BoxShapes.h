#pragma once
// What squares and circles share: a rectangle grown by the cloud margin, the
// inner indent /RD and the drawing of the shape inset by half the border
// width when there is no appearance stream.
#include "pdl/dal/annotations/InnerIndent.h"
#include "pdl/dal/annotations/ShapeEntries.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class RectangleDiff;
}
namespace DAL {

// Where the kind keeps its /IC, /BE and /RD.
struct BoxShapeEntries {
    InteriorColorEntry interior;
    BorderEffectEntry effect;
    ADP::Memory::SwapablePtr<ADP::RectangleDiff>& (*indent)(ADP::Dictionary_Annotation&);
};

// /Rect grown by the cloud margin; SetBoxRect stores the rectangle shrunk
// by it, compared with the stored /Rect.
PDL::RectAltUS BoxRect(const Annotation& annotation, const BoxShapeEntries& entries);
void SetBoxRect(Annotation& annotation, const BoxShapeEntries& entries, const PDL::RectAltUS& rect);

// All -1 without /RD. Left + right above the /Rect width, or top + bottom
// above its height: "PDL::ERR_INCONSISTENCY".
InnerIndent InnerIndentOf(const Annotation& annotation, const BoxShapeEntries& entries);
// The same test (a refused indent changes nothing; non-finite values:
// "PDL::ERR_WRONG_PARAM"), then /AP dropped, a direct /RD written as given
// and /M stamped.
void SetInnerIndentOf(Annotation& annotation, const BoxShapeEntries& entries, const InnerIndent& indent);

// The rectangle or the ellipse inside GetRect, inset by half the border
// width, stroked with /C, filled with /IC.
void DrawBoxShape(const Annotation& annotation, const BoxShapeEntries& entries, bool ellipse,
                  Rendering::Renderer& renderer, const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
