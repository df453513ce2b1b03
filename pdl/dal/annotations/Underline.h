#pragma once
// A line under quadrilaterals of text, blue when new.
#include "pdl/dal/annotations/TextMarkupAnnotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Underline : public TextMarkupAnnotation {
public:
    typedef boost::shared_ptr<Underline> Ptr;
    typedef boost::shared_ptr<const Underline> ConstPtr;

    // Wraps an existing Underline dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Underline(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // Fills a dictionary the page just registered: /CA 0.8, the
    // quadrilaterals, and a normal appearance in 0, 0, 255 (/C stays the base's).
    Underline(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
        const QuadPointsUS& quads, const FontExtents& pairs, const std::wstring& name);

    // Every appearance first takes the colour (its stroke colour operators
    // replaced in place, else /N made anew and the others dropped), then /C.
    // No colour: "PDL::ERR_WRONG_PARAM".
    void SetColor(const ColorRGB& color) override;
    // The marking in /C, opaque, width 1, straight into the renderer.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    // As SetColor, for the opacity, through the forms' graphics states.
    void SetOpacity(double opacity) override;

    // A new registered form over /Rect (not attached): `w` with the width
    // when not 1, `d` when dashed, the colour, `w` with the border width,
    // the line of each quadrilateral, `S`. The pairs are not read. No
    // graphics state: the opacity is only checked. Failures: see
    // TextMarkupAnnotation::NewAppStm.
    FormHandle CreateAppStm(const QuadPointsUS& quads, const FontExtents& pairs, PDL::UserSpace::Unit width,
                            const LineDashPattern& dash, const ColorRGB& color, double opacity,
                            Appearance appearance) const;
    // One form (and the forms it draws) brought to the colour or the
    // opacity; false when nothing could take it.
    bool UpdateAppStm(FormHandle form, const ColorRGB& color);
    bool UpdateAppStm(FormHandle form, double opacity);

protected:
    Underline() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
