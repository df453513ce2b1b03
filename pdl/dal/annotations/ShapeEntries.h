#pragma once
// What the shape annotations (square, circle, line, polygon, polyline, ink)
// share: the interior colour /IC and the border effect /BE, each kept by the
// annotation dictionary in a member of its own subtype; the drawing margins;
// dropping a stale appearance; keeping /Rect over moved points; and drawing
// an operator list without an appearance stream.
#include <initializer_list>
#include <vector>

#include "pdl/adp/annotations/Dictionary_BorderEffect.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {
class Operator;
}
} // namespace ADP
namespace DAL {

// The member of a kind's /IC and /BE in the annotation dictionary.
typedef std::vector<double>& (*InteriorColorEntry)(ADP::Dictionary_Annotation&);
typedef ADP::Dictionary_BorderEffectPtr& (*BorderEffectEntry)(ADP::Dictionary_Annotation&);
typedef ADP::Dictionary_BorderEffect::S BorderEffectStyle;

// A non-finite value: "PDL::ERR_WRONG_PARAM" with it.
void RequireFinite(std::initializer_list<double> values);
void RequireFinite(const std::vector<PDL::PointUS>& points);

// 1, 3 or 4 components as a colour; any other count is no colour.
Annotation::ColorRGB InteriorColorOf(const std::vector<double>& components);
// Writes the colour's ToArray unless /IC already holds it; stamps /M.
void SetInteriorColorOf(Annotation& annotation, InteriorColorEntry entry, const Annotation::ColorRGB& color);

// None and 0 without /BE.
BorderEffectStyle BorderEffectStyleOf(const Annotation& annotation, BorderEffectEntry entry);
double BorderEffectIntensityOf(const Annotation& annotation, BorderEffectEntry entry);
// A missing /BE is made direct (no effect, intensity 0); a shared indirect
// one changes in place. The intensity lies in 0..2, else
// "PDL::ERR_WRONG_PARAM" with it. Both stamp /M and keep /AP.
void SetBorderEffectStyleOf(Annotation& annotation, BorderEffectEntry entry, BorderEffectStyle style);
void SetBorderEffectIntensityOf(Annotation& annotation, BorderEffectEntry entry, double intensity);

// The border width, 1 where it is 0: what the margins and endings size by.
double MarginWidth(const Annotation& annotation);
// 7 · intensity · width with the cloudy effect, else 0.
double CloudMargin(const Annotation& annotation, BorderEffectEntry entry);
double CloudMargin(const Annotation& annotation, ADP::Dictionary_BorderEffectPtr effect);
// The rectangle grown by `margin` on each side (shrunk for a negative one);
// an inverted result is (0, 0, 0, 0).
PDL::RectAltUS Grown(const PDL::RectAltUS& rect, double margin);

// Removes /AP (the dictionary marked first); nothing without one.
void DropAppearance(const Annotation& annotation);

// The box of the points; (0, 0, 0, 0) for none.
PDL::RectAltUS BoundingBox(const std::vector<PDL::PointUS>& points);
// Grows the stored /Rect, when a point lies outside it, to cover the points'
// box grown by half the border width (the stroke); a /Rect that covers them
// stays as it is. No /M stamp of its own.
void CoverPoints(Annotation& annotation, const std::vector<PDL::PointUS>& points);

// The active appearance stream (Annotation::FindActiveAppearanceStream)
// read, while pinned, into `operators`; none: "PDL::ERR_OBJECT_NOT_FOUND".
Annotation::FormHandle LoadActiveAppearance(const Annotation& annotation, ADP::Content::Operators& operators);
// The first "m" of the list, or its end.
ADP::Content::Operators::iterator FirstMove(ADP::Content::Operators& operators);

// The colour operators (RG or G for the stroke, rg or g for the fill, none
// for no colour), `w` when the width is not 1 and `d` when dashed.
void AppendShapeState(ADP::Content::Operators& operators, const Annotation::ColorRGB& stroke,
                      const Annotation::ColorRGB& fill, double width, const LineDashPattern& dash);
// Runs the list over `area` with the options of a page render and no
// monitors, turned upright first when NoRotate asks for it; an opacity (/CA)
// below 1 is selected first through "GS0" of resources made for the run.
void DrawOperators(const Annotation& annotation, Rendering::Renderer& renderer, ADP::Content::Operators& operators,
                   const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
