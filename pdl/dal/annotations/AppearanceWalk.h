#pragma once
// What the annotation kinds with template or generated appearances share
// when their colour, opacity or icon changes, and when they draw without an
// appearance stream:
//
// - the recolour walk over an operator list: with a colour, every fill
//   colour becomes that colour (`g` or `rg`) and every closed stroked
//   outline (`h S`, `h s`) a filled one (`B*`, `b*`); without one, every
//   fill becomes a closed outline (`h S`, `h s`). Only rewrites of painting
//   operators count as a change;
// - the same on a form XObject and the forms it draws, written back only
//   when something changed;
// - the opacity of a form through the alpha entries of its graphics states,
//   or a new "GS0" selected first in its content;
// - the appearance walk: /N, /R, /D in turn; a subdictionary of states
//   before the single form, "On" before "Off"; a form that cannot be updated
//   is generated anew for /N ("On" or single) and dropped elsewhere; the
//   nearest indirect holder of an entry is marked before it changes; a form
//   another annotation of the page shares is copied before an edit;
// - the icon appearance from a template of the resource directory, and the
//   icon drawn straight from it.
#include <functional>

#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_GraphicsStateParameter;
class Dictionary_Resource;
}
namespace DAL {

// {/Type /ExtGState /BM /Normal /CA x /ca x /AIS false}, held directly: the
// "GS0" through which generated appearances carry their opacity.
ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> NewOpacityState(double opacity);

// The recolour walk on `operators`; true when a painting operator was
// rewritten. A null entry: "PDL::ERR_INCONSISTENCY".
bool RecolorOperators(ADP::Content::Operators& operators, const Annotation::ColorRGB& color);

// `rewrite` on the operators of `form` and, through Do, of the forms its
// resources hold, each form once; a form is written back when it or a form
// it draws changed. A form that draws itself: "PDL::ERR_PDF_STRUCTURE". An
// empty handle: "PDL::ERR_WRONG_PARAM".
bool RewriteForm(Core& core, const Annotation::FormHandle& form,
                 const std::function<bool(ADP::Content::Operators&)>& rewrite);

// The recolour walk on `form` and, through Do, the forms its resources
// hold; the form is written back when it or a form it draws changed. A form
// that draws itself: "PDL::ERR_PDF_STRUCTURE". An empty handle:
// "PDL::ERR_WRONG_PARAM".
bool RecolorForm(Core& core, const Annotation::FormHandle& form, const Annotation::ColorRGB& color);

// The opacity of `form` (0..1, else "PDL::ERR_WRONG_PARAM" with it): the
// graphics states holding both /CA and /ca take it (or lose both at 1);
// below 1 a form without such states gets "GS0" and a leading `gs`. False
// when the opacity is 1 and the form's states hold no alpha entries; a form
// without graphics states is already opaque and counts as done.
bool UpdateFormOpacity(Core& core, const Annotation::FormHandle& form, double opacity);

// The appearance walk over the annotation's /AP. Without /AP, a new one
// with /N = `regenerate()`.
void WalkAppearances(const Annotation::AnnotHandle& annotation,
                     const std::function<bool(const Annotation::FormHandle&)>& update,
                     const std::function<Annotation::FormHandle()>& regenerate);
// The same, and a form that the /AP of another annotation of the page also
// names is first replaced by a copy of its own (resources, graphics states
// and drawn forms included), so that an edit in place reaches only this
// annotation.
void WalkAppearances(const Annotation& annotation, const std::function<bool(const Annotation::FormHandle&)>& update,
                     const std::function<Annotation::FormHandle()>& regenerate);

// A new icon appearance of `kind` from the template of `icon` and
// `appearance`: its box, its operators recoloured with `color`, and "GS0"
// selected first when the opacity is not 1. Registered in the document; not
// attached. An opacity outside 0..1: "PDL::ERR_WRONG_PARAM" with it. Without
// `recolor` the template's operators stay as drawn.
Annotation::FormHandle NewTemplateForm(Core& core, Annotation::Type kind, const COS::NameString& icon,
                           const Annotation::ColorRGB& color, double opacity, Annotation::Appearance appearance,
                           bool recolor = true);

// Completes a new, unregistered form: "GS0" in its resources and selected
// first when the opacity is not 1, the operators written as its content,
// then the form registered in the document.
Annotation::FormHandle RegisterNewForm(Core& core, const Annotation::FormHandle& form,
                                       ADP::Content::Operators& operators, double opacity);

// Puts first in `operators` the turn that keeps a NoRotate annotation
// upright in an image turned by `rotation` (GetUprightTurn); nothing when the
// annotation turns with the page.
void PrependUprightTurn(const Annotation& annotation, const CEL::RightAnglesDegs& rotation,
                        ADP::Content::Operators& operators);

// The icon drawn from its template, recoloured and stretched onto the
// annotation's rectangle (at its own size, its top-left corner on the
// rectangle's, with `ownSize`); false when the template file is missing.
bool DrawTemplate(const Annotation& annotation, Rendering::Renderer& renderer, const COS::NameString& icon,
                  Annotation::Appearance appearance, const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                  bool recolor = true, bool ownSize = false);
// Whether the failure is a template file that is not there.
bool TemplateMissing(const CEL::Errors& errors);
// The template's box moved, unscaled, so that its top-left corner lies on
// the rectangle's.
PDL::RectAltUS AtTopLeft(const PDL::RectAltC& box, const PDL::RectAltUS& rect);
// The area DrawTemplate with `ownSize` covers (the template's media box with
// its top-left corner on the rectangle's), before any upright turn; false
// when the template file is missing.
bool OwnSizeTemplateArea(const Annotation& annotation, const COS::NameString& icon, Annotation::Appearance appearance,
                         PDL::RectAltUS& covered);

// A new icon's /N (`fresh`, in place of the single form or the "On" state,
// the "Off" state dropped); /R and /D lose their single form and their "On"
// and "Off" states. Without /AP, a new one with /N = `fresh`.
void ReplaceIconAppearance(const Annotation::AnnotHandle& annotation, const Annotation::FormHandle& fresh);

// A form's content as operators (the form pinned by the caller), and the
// form's content replaced by operators (the form marked first).
void LoadFormOperators(Core& core, const Annotation::FormHandle& form, ADP::Content::Operators& operators);
void SaveFormOperators(Core& core, const Annotation::FormHandle& form, ADP::Content::Operators& operators);
// New resources whose graphics state "GS0" sets both alphas to `opacity`.
ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> NewOpacityResources(double opacity);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
