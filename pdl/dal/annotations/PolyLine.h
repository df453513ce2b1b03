#pragma once
// A polyline annotation: an open line through its vertices /Vertices, stroked
// with /C, with an ending at each end filled with /IC.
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

class PolyLine : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<PolyLine> Ptr;
    typedef boost::shared_ptr<const PolyLine> ConstPtr;
    typedef ADP::Dictionary_Annotation::LineEndingStyle LineEndingStyle;
    typedef ADP::Dictionary_BorderEffect::S BorderEffect;

    // Wraps an existing PolyLine dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    PolyLine(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1; no vertices yet.
    PolyLine(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
            const PDL::RectAltUS& rect, const std::wstring& name);
    // From vertices: /Rect is their box. An empty list or a non-finite
    // value: "PDL::ERR_WRONG_PARAM".
    PolyLine(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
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
    // The empty name, "PolyLineDimension"; else "PDL::ERR_WRONG_PARAM" with the name.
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

protected:
    PolyLine() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
