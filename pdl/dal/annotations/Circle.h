#pragma once
// A circle annotation: an ellipse inscribed in its /Rect, stroked with /C and filled
// with /IC. With a cloudy border effect /Rect holds the inner rectangle
// and GetRect and SetRect work with it grown by 7 · intensity · width (a
// width of 0 counting as 1). Without an appearance stream the shape is drawn
// from /Rect, the colours and the border.
#include "pdl/adp/annotations/Dictionary_BorderEffect.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/InnerIndent.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Circle : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Circle> Ptr;
    typedef boost::shared_ptr<const Circle> ConstPtr;
    typedef ADP::Dictionary_BorderEffect::S BorderEffect;

    // Wraps an existing Circle dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Circle(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1; nothing else written.
    Circle(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
           const PDL::RectAltUS& rect, const std::wstring& name);

    PDL::RectAltUS GetRect() const override;
    // Non-finite values: "PDL::ERR_WRONG_PARAM". An inverted result of the
    // shrinking is stored as (0, 0, 0, 0). /AP stays.
    void SetRect(const PDL::RectAltUS& rect) override;
    // Stroked with /C (filled with the initial colour without it), filled
    // with /IC; always true.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;

    // /BE; no effect and 0 without one. The intensity lies in 0..2, else
    // "PDL::ERR_WRONG_PARAM" with it. Both stamp /M and keep /AP.
    BorderEffect GetBorderEffect() const;
    void SetBorderEffect(BorderEffect style);
    double GetBorderEffectIntensity() const;
    void SetBorderEffectIntensity(double intensity);
    // /IC; 1, 3 or 4 components make a colour, any other count is none.
    ColorRGB GetInteriorColor() const;
    void SetInteriorColor(const ColorRGB& color);
    // /RD; all -1 without it. Sums beyond the /Rect width or height:
    // "PDL::ERR_INCONSISTENCY". Setting drops /AP.
    InnerIndent GetInnerIndent() const;
    void SetInnerIndent(InnerIndent indent);

    // The first path of the active appearance stream: the point of its
    // first "m", then three points per "c" up to "h" or the end. Another
    // operator there: "PDL::ERR_PDF_STRUCTURE"; no stream:
    // "PDL::ERR_OBJECT_NOT_FOUND"; no "m": none.
    std::vector<PDL::PointUS> GetBezierPoints() const;
    // Writes one point and groups of three (1 + 3n, else
    // "PDL::ERR_WRONG_PARAM") over that path in place: the "m", then "c"
    // after "c", new ones inserted before the first other operator or
    // appended; without "m" the path goes in front. /M is not stamped.
    void SetBezierPoints(const std::vector<PDL::PointUS>& points);

protected:
    Circle() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
