/*
 * Builds and maintains the look of a highlight annotation by passing the fill marking to the
 * shared text markup base, which does the drawing and rewriting. The creating constructor makes a
 * yellow normal appearance at once, while colour and opacity changes go through the base's change
 * routines.
 */
#include "pdl/dal/annotations/Highlight.h"

#include "pdl/adp/annotations/Dictionary_Appearance.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Highlight::Highlight(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : TextMarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Highlight);
}

Highlight::Highlight(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                     const QuadPointsUS& quads, const FontExtents&, const std::wstring& name)
    : TextMarkupAnnotation(core, annotation, page, Type::Highlight, quads, 0.2, name)
{
    // The base constructor has already stored opacity 0.2, which GetOpacity reads back for the
    // form. The appearance dictionary has to exist before its N entry can be assigned.
    AnnotHandle handle = GetAnnotADP();
    handle->AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    const FormHandle normal = CreateAppStm(quads, FontExtents(), ColorRGB({1, 1, 0}), GetOpacity(), Appearance::Normal);
    handle->AP->N = normal;
}

void Highlight::SetColor(const ColorRGB& color) { ChangeColor(Marking::Fill, color); }

bool Highlight::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                             const CEL::RightAnglesDegs& rotation) const
{
    return DrawMarking(Marking::Fill, renderer, area, rotation);
}

void Highlight::SetOpacity(double opacity) { ChangeOpacity(Marking::Fill, opacity); }

Annotation::FormHandle Highlight::CreateAppStm(const QuadPointsUS& quads, const FontExtents&, const ColorRGB& color,
                                          double opacity, Appearance) const
{
    // The width 1 and the empty dash pattern only fill the shared signature, since a filled
    // marking strokes nothing.
    return NewAppStm(Marking::Fill, quads, FontExtents(), 1, LineDashPattern(), color, opacity);
}

bool Highlight::UpdateAppStm(FormHandle form, const ColorRGB& color) { return RecolorStm(Marking::Fill, form, color); }

bool Highlight::UpdateAppStm(FormHandle form, double opacity) { return ReopacifyStm(form, opacity); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
