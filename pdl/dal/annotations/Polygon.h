#pragma once
// A polygon annotation: a closed outline through its vertices /Vertices, stroked
// with /C; /IC only fills its line endings, the interior is never filled.
//
// /Rect holds the vertices' box; GetRect and SetRect work with it grown by
// the drawing margin: the larger of 7 · width with an ending and
// 7 · intensity · width with a cloudy border (a width of 0 counting as 1).
// Moving the vertices or changing the endings drops /AP, so that the
// annotation is drawn from its entries.
#include <utility>
#include <vector>

#include "pdl/adp/annotations/Dictionary_BorderEffect.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Polygon : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Polygon> Ptr;
    typedef boost::shared_ptr<const Polygon> ConstPtr;
    typedef ADP::Dictionary_Annotation::LineEndingStyle LineEndingStyle;
    typedef ADP::Dictionary_BorderEffect::S BorderEffect;
    typedef std::vector<double> ArrayOfDoubles;

    // Wraps an existing Polygon dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Polygon(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1; no vertices yet.
    Polygon(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
            const PDL::RectAltUS& rect, const std::wstring& name);
    // From vertices: /Rect is their box. An empty list or a non-finite
    // value: "PDL::ERR_WRONG_PARAM".
    Polygon(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
            const std::vector<PDL::PointUS>& points, const std::wstring& name);

    PDL::RectAltUS GetRect() const override;
    // Shrunk by the margin (an inverted result is stored as (0, 0, 0, 0));
    // the vertices do not move and /AP stays.
    void SetRect(const PDL::RectAltUS& rect) override;
    // Vertices may lie on /Rect; the stroke reaches past them by half its
    // width, and a mitred corner by up to half the miter limit (10) times it.
    PDL::RectAltUS GetDrawnRect(const CEL::RightAnglesDegs& rotation) const override;
    // The outline in /C with its endings; always true.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    // The empty name, "PolygonCloud", "PolygonDimension"; else "PDL::ERR_WRONG_PARAM" with the name.
    void SetIntent(const COS::NameString& intent) override;

    std::vector<PDL::PointUS> GetPoints() const;
    // An empty list or a non-finite value: "PDL::ERR_WRONG_PARAM". Drops
    // /AP and grows /Rect, when a vertex lies outside it, to cover them.
    void SetPoints(const std::vector<PDL::PointUS>& points);
    // Start and end; drops /AP even when the styles do not change (then
    // without /M).
    std::pair<LineEndingStyle, LineEndingStyle> GetLineEnding() const;
    void SetLineEnding(LineEndingStyle start, LineEndingStyle end);
    // /BE; no effect and 0 without one. The intensity lies in 0..2, else
    // "PDL::ERR_WRONG_PARAM" with it. Both stamp /M and keep /AP.
    BorderEffect GetBorderEffect() const;
    void SetBorderEffect(BorderEffect style);
    double GetBorderEffectIntensity() const;
    void SetBorderEffectIntensity(double intensity);
    ColorRGB GetInteriorColor() const;
    void SetInteriorColor(const ColorRGB& color);

    // The first subpath of the active appearance stream: its first "m"
    // point, then the six numbers of each "c" up to "h" (other operators
    // passed over); none without "m". No stream: "PDL::ERR_OBJECT_NOT_FOUND".
    std::vector<ArrayOfDoubles> GetCloudPath() const;
    // Drops /AP, so that the polygon is drawn from its entries; the path
    // itself is not stored. No /M stamp.
    void SetCloudPath(std::vector<ArrayOfDoubles> path);

protected:
    Polygon() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
