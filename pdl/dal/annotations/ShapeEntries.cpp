/*
 * Reads, changes and draws the dictionary entries that shape annotations have in common. Callers
 * pass an accessor that picks the entry, so the helpers need not know where a shape keeps it. The
 * colour and border effect setters mark what they change and stamp the modification date, while
 * DropAppearance and CoverPoints leave the date to their caller. For drawing, AppendShapeState
 * writes the graphics state, the caller adds its path, and DrawOperators puts turn and opacity in
 * front and runs the list.
 */
#include "pdl/dal/annotations/ShapeEntries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/rendering/RenderRun.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Annotation::AnnotHandle AnnotHandle;

// The colour operator of `color` for strokes or fills; null for no colour.
ADP::Content::Operator* NewColor(const Annotation::ColorRGB& color, bool stroke)
{
    using namespace ADP::Content;
    // The component count picks the operator: {0.5} gives "G" or "g", {1, 0, 0} gives "RG" or
    // "rg", the upper case ones for strokes. An unexpected count throws instead of drawing a wrong
    // colour.
    const std::vector<double> c = color.ToArray();
    switch (c.size()) {
    case 0: return nullptr;
    case 1: return stroke ? static_cast<Operator*>(new Operator_G(c[0])) : new Operator_g(c[0]);
    case 3:
        return stroke ? static_cast<Operator*>(new Operator_RG(c[0], c[1], c[2])) : new Operator_rg(c[0], c[1], c[2]);
    }
    PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint64_t>(c.size()));
}

// The /BE to change: a missing one made direct in the annotation, a shared
// indirect one marked in place, a direct one through its annotation.
ADP::Dictionary_BorderEffectPtr& EffectToChange(Annotation& annotation, BorderEffectEntry entry)
{
    AnnotHandle handle = annotation.GetAnnotADP();
    ADP::Dictionary_BorderEffectPtr& effect = entry(*handle.operator->());
    if (effect.IsEmpty()) {
        handle.MarkModified();
        effect = ADP::Dictionary_BorderEffectPtr(new ADP::Dictionary_BorderEffect());
    } else if (effect.IsIndirect()) {
        // Only the shared object changes; the annotation merely refers to it, and others referring
        // to it see the change too.
        effect.MarkModified();
    } else {
        handle.MarkModified();
    }
    // Looked up again, so the caller gets the entry as it stands after the marking.
    return entry(*handle.operator->());
}

} // namespace

void RequireFinite(std::initializer_list<double> values)
{
    // Catches infinities as well as NaN; the first offending value goes into the error.
    for (const double value : values)
        if (!std::isfinite(value))
            PDL_THROW(ERR_WRONG_PARAM, value);
}

void RequireFinite(const std::vector<PDL::PointUS>& points)
{
    for (const PDL::PointUS& point : points)
        RequireFinite({point.x, point.y});
}

Annotation::ColorRGB InteriorColorOf(const std::vector<double>& components)
{
    // Reading is tolerant: an empty list or an odd count such as 2 means no colour and does not
    // fail.
    if (components.size() == 1 || components.size() == 3 || components.size() == 4)
        return Annotation::ColorRGB(components);
    Annotation::ColorRGB none;
    none.none = true;
    return none;
}

void SetInteriorColorOf(Annotation& annotation, InteriorColorEntry entry, const Annotation::ColorRGB& color)
{
    AnnotHandle handle = annotation.GetAnnotADP();
    const std::vector<double> components = color.ToArray();
    // Compared as raw components, so an equal colour leaves the annotation unmarked and undated.
    // No colour is an empty list, which InteriorColorOf reads back as none.
    if (components == entry(*handle.operator->()))
        return;
    handle.MarkModified();
    entry(*handle.operator->()) = components;
    annotation.SetModificationDate();
}

BorderEffectStyle BorderEffectStyleOf(const Annotation& annotation, BorderEffectEntry entry)
{
    AnnotHandle handle = annotation.GetAnnotADP();
    ADP::Dictionary_BorderEffectPtr effect = entry(*handle.operator->());
    // A missing /BE reads as the plain style and is not created by the read.
    return effect.IsEmpty() ? BorderEffectStyle::S : effect->s;
}

double BorderEffectIntensityOf(const Annotation& annotation, BorderEffectEntry entry)
{
    AnnotHandle handle = annotation.GetAnnotADP();
    ADP::Dictionary_BorderEffectPtr effect = entry(*handle.operator->());
    return effect.IsEmpty() ? 0.0 : effect->I;
}

void SetBorderEffectStyleOf(Annotation& annotation, BorderEffectEntry entry, BorderEffectStyle style)
{
    // There is no test for an equal style, so setting the same one again still marks and stamps.
    EffectToChange(annotation, entry)->s = style;
    annotation.SetModificationDate();
}

void SetBorderEffectIntensityOf(Annotation& annotation, BorderEffectEntry entry, double intensity)
{
    // NaN fails both comparisons.
    if (!(intensity >= 0 && intensity <= 2))
        PDL_THROW(ERR_WRONG_PARAM, intensity);
    // Comes after the range check because it may create a /BE; a refused intensity must not leave
    // a new one behind.
    EffectToChange(annotation, entry)->I = intensity;
    annotation.SetModificationDate();
}

double MarginWidth(const Annotation& annotation)
{
    const double width = annotation.GetBorderLineWidth();
    // In PDF a width of 0 still draws the thinnest line, so it counts as 1 and the margins do not
    // collapse to nothing.
    return width == 0 ? 1.0 : width;
}

double CloudMargin(const Annotation& annotation, BorderEffectEntry entry)
{
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    return CloudMargin(annotation, entry(*handle.operator->()));
}

double CloudMargin(const Annotation& annotation, ADP::Dictionary_BorderEffectPtr effect)
{
    // The style decides first: an intensity stored with another style adds no margin. A cloudy
    // border of intensity 2 and width 3 gives 7 * 2 * 3 = 42.
    if (effect.IsEmpty() || effect->s != BorderEffectStyle::C)
        return 0;
    return 7 * effect->I * MarginWidth(annotation);
}

PDL::RectAltUS Grown(const PDL::RectAltUS& rect, double margin)
{
    // Set member by member: the constructor would reorder the corners.
    PDL::RectAltUS grown;
    grown.x1 = rect.x1 - margin;
    grown.y1 = rect.y1 - margin;
    grown.x2 = rect.x2 + margin;
    grown.y2 = rect.y2 + margin;
    // A negative margin can push the sides past each other, and one axis is enough: 0, 0, 10, 4
    // with -3 gives 3, 3, 7, 1, inverted in y, so the default rectangle is returned. Reordered
    // corners would hide this.
    if (grown.x1 > grown.x2 || grown.y1 > grown.y2)
        return PDL::RectAltUS();
    return grown;
}

// Takes a const annotation but does change its dictionary. Without /AP nothing is marked.
void DropAppearance(const Annotation& annotation)
{
    AnnotHandle handle = annotation.GetAnnotADP();
    if (handle->AP.IsEmpty())
        return;
    handle.MarkModified();
    handle->AP = ADP::Dictionary_AppearancePtr();
}

PDL::RectAltUS BoundingBox(const std::vector<PDL::PointUS>& points)
{
    if (points.empty())
        return PDL::RectAltUS();
    const double big = std::numeric_limits<double>::max();
    PDL::RectAltUS box;
    // The box starts inside out, so the first point replaces all four sides: (3, 8) and (5, 2)
    // give 3, 2, 5, 8. A NaN would be passed over silently by std::min and std::max, so callers
    // check for finite values beforehand.
    box.x1 = box.y1 = big;
    box.x2 = box.y2 = -big;
    for (const PDL::PointUS& point : points) {
        box.x1 = std::min(box.x1, point.x);
        box.y1 = std::min(box.y1, point.y);
        box.x2 = std::max(box.x2, point.x);
        box.y2 = std::max(box.y2, point.y);
    }
    return box;
}

void CoverPoints(Annotation& annotation, const std::vector<PDL::PointUS>& points)
{
    if (points.empty())
        return;
    AnnotHandle handle = annotation.GetAnnotADP();
    const PDL::RectAltUS stored = handle->Rect;
    const PDL::RectAltUS box = BoundingBox(points);
    // The bare vertices are tested, without the stroke, so points lying exactly on the edge leave
    // /Rect alone.
    if (box.x1 >= stored.x1 && box.y1 >= stored.y1 && box.x2 <= stored.x2 && box.y2 <= stored.y2)
        return;
    // Once /Rect has to grow, half the stroke width is included. With 0, 0, 10, 10 stored, width 2
    // and points (5, 5) and (12, 5), the stroke box is 4, 4, 13, 6 and /Rect becomes 0, 0, 13, 10.
    const PDL::RectAltUS stroke = Grown(box, MarginWidth(annotation) / 2);
    PDL::RectAltUS cover;
    cover.x1 = std::min(stored.x1, stroke.x1);
    cover.y1 = std::min(stored.y1, stroke.y1);
    cover.x2 = std::max(stored.x2, stroke.x2);
    cover.y2 = std::max(stored.y2, stroke.y2);
    handle.MarkModified();
    handle->Rect = cover;
}

Annotation::FormHandle LoadActiveAppearance(const Annotation& annotation, ADP::Content::Operators& operators)
{
    const Annotation::FormHandle form = annotation.FindActiveAppearanceStream();
    if (form.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // Held until the function returns, so it spans the whole loading of the operators.
    const ADP::Memory::AutoLockPtr pin(form);
    LoadFormOperators(*annotation.GetCore(), form, operators);
    return form;
}

ADP::Content::Operators::iterator FirstMove(ADP::Content::Operators& operators)
{
    // Null entries are skipped. Without a move the result is end(), which the caller must test
    // before dereferencing.
    return std::find_if(operators.begin(), operators.end(), [](const ADP::Content::Operator* op) {
        return op && op->Type == ADP::Content::OperatorType::m;
    });
}

void AppendShapeState(ADP::Content::Operators& operators, const Annotation::ColorRGB& stroke,
                      const Annotation::ColorRGB& fill, double width, const LineDashPattern& dash)
{
    using namespace ADP::Content;
    if (Operator* op = NewColor(stroke, true))
        operators.push_back(op);
    if (Operator* op = NewColor(fill, false))
        operators.push_back(op);
    // A line width of 1 and a solid line are the initial graphics state in PDF, so they need no
    // operator. This holds only while these operators come before others that change the state.
    if (width != 1)
        operators.push_back(new Operator_w(width));
    if (!dash.DashArray.empty())
        operators.push_back(new Operator_d(dash.DashArray, dash.DashPhase));
}

void DrawOperators(const Annotation& annotation, Rendering::Renderer& renderer, ADP::Content::Operators& operators,
                   const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation)
{
    // Put in front before the opacity is, so the final order is opacity, turn, shape.
    PrependUprightTurn(annotation, rotation, operators);
    ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources;
    // Translucent as every reader draws it: the markup opacity through a
    // graphics state of resources made for the drawing.
    const double opacity = annotation.AsMarkupAnnotation().GetOpacity();
    // Full opacity needs no graphics state, and a value outside the range is ignored. In both
    // cases the resources stay empty.
    if (opacity >= 0 && opacity < 1) {
        resources = NewOpacityResources(opacity);
        // The name must match the one NewOpacityResources gives its graphics state, and being
        // first makes the opacity apply to everything after it.
        operators.push_front(new ADP::Content::Operator_gs("GS0"));
    }
    Rendering::RunOperators(renderer, annotation.GetCore(), area, rotation, Rendering::RectAdjustment::None, operators,
                            resources, Rendering::RenderOptions(), nullptr, nullptr);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
