#pragma once
// The base of the annotations over quadrilaterals of text: Highlight,
// Underline, Squiggly and StrikeOut.
//
// Each quadrilateral is P0 P1 P2 P3 with P0 -> P1 along the foot of the text
// and P0 -> P3, P1 -> P2 towards the glyph tops; /QuadPoints holds it as
// P3 P2 P0 P1. A new annotation's appearance is drawn in its kind's colour
// while /C keeps the base's white; its content is relative to the lower-left
// corner of /Rect.
#include <functional>
#include <utility>
#include <vector>

#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class TextMarkupAnnotation : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<TextMarkupAnnotation> Ptr;
    typedef boost::shared_ptr<const TextMarkupAnnotation> ConstPtr;
    // Per quadrilateral, the bottom and top of its text's font box in text
    // space (em 1); empty when the quadrilaterals came from the caller.
    typedef std::vector<std::pair<PDL::TextSpace::Unit, PDL::TextSpace::Unit> > FontExtents;
    // What a kind draws over each quadrilateral.
    enum class Marking { Fill, Underline, Squiggly, StrikeOut };

    // Wraps an existing text-markup dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    TextMarkupAnnotation(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor over the rectangle (0, 0, 1, 1), then
    // /Rect the bounds of the quadrilaterals and /QuadPoints. No
    // quadrilateral, or a coordinate that is not finite:
    // "PDL::ERR_WRONG_PARAM" (the base entries stay written).
    TextMarkupAnnotation(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                         Type type, const QuadPointsUS& quads, double opacity, const std::wstring& name);

    // No quadrilateral stored: "PDL::ERR_PDF_STRUCTURE".
    QuadPointsUS GetQuadPoints() const;
    // The same points change nothing. Otherwise /AP goes (the annotation is
    // drawn without appearance until a colour or opacity change makes one),
    // /Rect becomes the new bounds unless they lie within it, /M is stamped.
    // An empty list or a coordinate that is not finite: "PDL::ERR_WRONG_PARAM";
    // nothing stored: "PDL::ERR_PDF_STRUCTURE".
    void SetQuadPoints(const QuadPointsUS& quads);
    // Without an appearance stream, the quadrilaterals' box (with the room
    // of the marking's line) where /Rect does not hold them.
    PDL::RectAltUS GetDrawnRect(const CEL::RightAnglesDegs& rotation) const override;

protected:
    TextMarkupAnnotation() = default;

    // A new registered form over /Rect drawing `marking` over the
    // quadrilaterals. Fill: "GS0" with the opacity, `rg`/`g`, closed
    // polygons, `f`. The lines: `w` (width, when not 1), `d` (when dashed),
    // `RG`/`G`, `w` with the border width, the paths, `S`. The checks, in
    // this order: no quadrilateral; pairs neither empty nor one per
    // quadrilateral (both counts); a negative width; a negative dash value,
    // a dash of zeros or a phase other than 0; no colour; an opacity outside
    // 0..1; all "PDL::ERR_WRONG_PARAM".
    FormHandle NewAppStm(Marking marking, const QuadPointsUS& quads, const FontExtents& pairs,
                         PDL::UserSpace::Unit width, const LineDashPattern& dash, const ColorRGB& color,
                         double opacity) const;
    // The marking from /C and the quadrilaterals, in user space, width 1,
    // no dash, no opacity. No usable /C: "PDL::ERR_INCONSISTENCY" with the
    // count of its values.
    bool DrawMarking(Marking marking, Rendering::Renderer& renderer, const PDL::RectAltUS& area,
                     const CEL::RightAnglesDegs& rotation) const;
    // The normal appearance made anew from the current state with `color`
    // and `opacity`.
    FormHandle Regenerate(Marking marking, const ColorRGB& color, double opacity) const;
    // The colour and opacity changes: every appearance brought in line (in
    // place, else /N made anew and the others dropped), then /C or /CA.
    void ChangeColor(Marking marking, const ColorRGB& color);
    void ChangeOpacity(Marking marking, double opacity);
    // One form (and the forms it draws): every colour operator of the
    // marking's painting (fill or stroke) becomes the colour. An empty
    // handle or no colour: "PDL::ERR_WRONG_PARAM".
    bool RecolorStm(Marking marking, FormHandle form, const ColorRGB& color);
    // One form's opacity through its graphics states, or a new "GS0".
    bool ReopacifyStm(FormHandle form, double opacity);
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
