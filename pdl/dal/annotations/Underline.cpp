/*
 * Ties the underline to the marking routines it inherits: drawing, form building and recolouring
 * all pass Marking::Underline to the base, which does the work. Wrapping an existing annotation
 * only checks its subtype, while creating one also builds a first normal appearance. The public
 * setters change the whole annotation, the two UpdateAppStm overloads a single form.
 */
#include "pdl/dal/annotations/Underline.h"

#include "pdl/adp/annotations/Dictionary_Appearance.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Underline::Underline(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : TextMarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Underline);
}

Underline::Underline(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                     const QuadPointsUS& quads, const FontExtents&, const std::wstring& name)
    : TextMarkupAnnotation(core, annotation, page, Type::Underline, quads, 0.8, name)
{
    AnnotHandle handle = GetAnnotADP();
    handle->AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    // The base constructor has stored the quadrilaterals and the opacity by now, so GetOpacity
    // answers for the new dictionary.
    const FormHandle normal = CreateAppStm(quads, FontExtents(), GetBorderLineWidth(), GetBorderDashPattern(),
                                           ColorRGB({0, 0, 1}), GetOpacity(), Appearance::Normal);
    handle->AP->N = normal;
}

void Underline::SetColor(const ColorRGB& color) { ChangeColor(Marking::Underline, color); }

bool Underline::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                             const CEL::RightAnglesDegs& rotation) const
{
    return DrawMarking(Marking::Underline, renderer, area, rotation);
}

void Underline::SetOpacity(double opacity) { ChangeOpacity(Marking::Underline, opacity); }

Annotation::FormHandle Underline::CreateAppStm(const QuadPointsUS& quads, const FontExtents& pairs,
                                          PDL::UserSpace::Unit width, const LineDashPattern& dash,
                                          const ColorRGB& color, double opacity, Appearance) const
{
    return NewAppStm(Marking::Underline, quads, pairs, width, dash, color, opacity);
}

bool Underline::UpdateAppStm(FormHandle form, const ColorRGB& color) { return RecolorStm(Marking::Underline, form, color); }

// The opacity sits in graphics states and not in the marking's operators, so this call alone needs
// no Marking.
bool Underline::UpdateAppStm(FormHandle form, double opacity) { return ReopacifyStm(form, opacity); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
