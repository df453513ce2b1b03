#pragma once
// A highlight over quadrilaterals of text: translucent filled polygons,
// yellow when new, under the text.
#include "pdl/dal/annotations/TextMarkupAnnotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Highlight : public TextMarkupAnnotation {
public:
    typedef boost::shared_ptr<Highlight> Ptr;
    typedef boost::shared_ptr<const Highlight> ConstPtr;

    // Wraps an existing Highlight dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Highlight(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // Fills a dictionary the page just registered: /CA 0.2, the
    // quadrilaterals, and a normal appearance in 255, 255, 0 (/C stays the base's).
    Highlight(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
        const QuadPointsUS& quads, const FontExtents& pairs, const std::wstring& name);

    // Every appearance first takes the colour (its fill colour operators
    // replaced in place, else /N made anew and the others dropped), then /C.
    // No colour: "PDL::ERR_WRONG_PARAM".
    void SetColor(const ColorRGB& color) override;
    // The marking in /C, opaque, straight into the renderer.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    // As SetColor, for the opacity, through the forms' graphics states.
    void SetOpacity(double opacity) override;

    // A new registered form over /Rect (not attached): "GS0" with the
    // opacity (written at 1 too), the fill colour, each quadrilateral as a
    // closed polygon, one `f`. The pairs are not read. Failures: see
    // TextMarkupAnnotation::NewAppStm.
    FormHandle CreateAppStm(const QuadPointsUS& quads, const FontExtents& pairs, const ColorRGB& color,
                            double opacity, Appearance appearance) const;
    // One form (and the forms it draws) brought to the colour or the
    // opacity; false when nothing could take it.
    bool UpdateAppStm(FormHandle form, const ColorRGB& color);
    bool UpdateAppStm(FormHandle form, double opacity);

protected:
    Highlight() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
