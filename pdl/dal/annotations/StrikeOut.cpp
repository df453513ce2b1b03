/*
 * Builds and draws a strike-out by handing each step to the shared text-markup code with the
 * StrikeOut marking. The creating constructor first lets the base write the dictionary and then
 * attaches a normal appearance. Later colour and opacity changes edit that appearance or
 * regenerate it, and RenderMissing draws the line directly.
 */
#include "pdl/dal/annotations/StrikeOut.h"

#include "pdl/adp/annotations/Dictionary_Appearance.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

StrikeOut::StrikeOut(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : TextMarkupAnnotation(annotation, page, core)
{
    RequireType(Type::StrikeOut);
}

StrikeOut::StrikeOut(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                     const QuadPointsUS& quads, const FontExtents& pairs, const std::wstring& name)
    : TextMarkupAnnotation(core, annotation, page, Type::StrikeOut, quads, 0.8, name)
{
    AnnotHandle handle = GetAnnotADP();
    // The appearance dictionary has to exist before /N can be assigned. /Rect is already set by
    // the base constructor, and NewAppStm takes the form's size and origin from it.
    handle->AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    const FormHandle normal = CreateAppStm(quads, pairs, GetBorderLineWidth(), GetBorderDashPattern(),
                                           ColorRGB({0, 0, 0}), GetOpacity(), Appearance::Normal);
    handle->AP->N = normal;
}

void StrikeOut::SetColor(const ColorRGB& color) { ChangeColor(Marking::StrikeOut, color); }

bool StrikeOut::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                             const CEL::RightAnglesDegs& rotation) const
{
    return DrawMarking(Marking::StrikeOut, renderer, area, rotation);
}

void StrikeOut::SetOpacity(double opacity) { ChangeOpacity(Marking::StrikeOut, opacity); }

// The unnamed Appearance argument has no effect on the form that is built.
Annotation::FormHandle StrikeOut::CreateAppStm(const QuadPointsUS& quads, const FontExtents& pairs,
                                          PDL::UserSpace::Unit width, const LineDashPattern& dash,
                                          const ColorRGB& color, double opacity, Appearance) const
{
    return NewAppStm(Marking::StrikeOut, quads, pairs, width, dash, color, opacity);
}

bool StrikeOut::UpdateAppStm(FormHandle form, const ColorRGB& color) { return RecolorStm(Marking::StrikeOut, form, color); }

// No marking is passed, because opacity is not tied to fill or stroke operators.
bool StrikeOut::UpdateAppStm(FormHandle form, double opacity) { return ReopacifyStm(form, opacity); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
