/*
 * Gives the wavy text underline its own constructor defaults and leaves the work to
 * TextMarkupAnnotation. The methods pass Marking::Squiggly to the base helpers where the shape
 * matters: building a form, recolouring it, and drawing without one. The creating constructor also
 * attaches a normal appearance at once.
 */
#include "pdl/dal/annotations/Squiggly.h"

#include "pdl/adp/annotations/Dictionary_Appearance.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Squiggly::Squiggly(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : TextMarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Squiggly);
}

// The font extents are accepted but unused: the form below is built with empty ones. The base
// constructor receives 0.8 as the opacity.
Squiggly::Squiggly(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                   const QuadPointsUS& quads, const FontExtents&, const std::wstring& name)
    : TextMarkupAnnotation(core, annotation, page, Type::Squiggly, quads, 0.8, name)
{
    AnnotHandle handle = GetAnnotADP();
    handle->AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    // Inside a constructor this call resolves to this class's own CreateAppStm, even for an object
    // of a derived class. The new form is red, {1, 0, 0}.
    const FormHandle normal = CreateAppStm(quads, FontExtents(), GetBorderLineWidth(), GetBorderDashPattern(),
                                           ColorRGB({1, 0, 0}), GetOpacity(), Appearance::Normal);
    handle->AP->N = normal;
}

void Squiggly::SetColor(const ColorRGB& color) { ChangeColor(Marking::Squiggly, color); }

bool Squiggly::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                            const CEL::RightAnglesDegs& rotation) const
{
    return DrawMarking(Marking::Squiggly, renderer, area, rotation);
}

void Squiggly::SetOpacity(double opacity) { ChangeOpacity(Marking::Squiggly, opacity); }

Annotation::FormHandle Squiggly::CreateAppStm(const QuadPointsUS& quads, const FontExtents& pairs,
                                          PDL::UserSpace::Unit width, const LineDashPattern& dash,
                                          const ColorRGB& color, double opacity, Appearance) const
{
    // The appearance state plays no part, so the same arguments describe the same look for each
    // state.
    return NewAppStm(Marking::Squiggly, quads, pairs, width, dash, color, opacity);
}

bool Squiggly::UpdateAppStm(FormHandle form, const ColorRGB& color) { return RecolorStm(Marking::Squiggly, form, color); }

// Unlike recolouring, changing the opacity needs no marking kind.
bool Squiggly::UpdateAppStm(FormHandle form, double opacity) { return ReopacifyStm(form, opacity); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
