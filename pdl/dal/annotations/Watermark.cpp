// The watermark's geometry, fixed print and opacity.
#include "pdl/dal/annotations/Watermark.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_FixedPrint.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/annotations/TurnedAppearance.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Annotation::FormHandle FormHandle;

// Marks the fixed-print dictionary when it is an object of its own, else
// the annotation that holds it.
void MarkFixedPrint(Annotation::AnnotHandle& annotation)
{
    ADP::Dictionary_FixedPrintPtr fixed = annotation->Watermark_FixedPrint;
    if (fixed.IsIndirect())
        fixed.MarkModified();
    else
        annotation.MarkModified();
}

// The fixed-print dictionary to change, a new direct one when absent.
ADP::Dictionary_FixedPrintPtr FixedPrintToChange(Annotation::AnnotHandle& annotation)
{
    if (annotation->Watermark_FixedPrint.IsEmpty()) {
        // The new dictionary is direct and thus part of the annotation, which is therefore the
        // object to mark.
        annotation.MarkModified();
        annotation->Watermark_FixedPrint = ADP::Dictionary_FixedPrintPtr(new ADP::Dictionary_FixedPrint());
    } else {
        MarkFixedPrint(annotation);
    }
    // Read back from the annotation, so that callers write into the dictionary it now holds,
    // whichever branch ran.
    return annotation->Watermark_FixedPrint;
}

} // namespace

Watermark::Watermark(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::Watermark);
}

void Watermark::SetRect(const PDL::RectAltUS& rect)
{
    Dict();
    // Read before the base stores the new rectangle; read afterwards, both scales would come out
    // as 1.
    const PDL::RectAltUS old = GetRect();
    Annotation::SetRect(rect);
    AnnotHandle annotation = GetAnnotADP();
    if (annotation->Watermark_FixedPrint.IsEmpty())
        return;
    // From a rectangle without width or height there is no scale to follow.
    if (old.x2 == old.x1 || old.y2 == old.y1)
        return;
    // From 200 by 100 to 100 by 200, sx is 0.5 and sy is 2: an e of 40 becomes 20 and an f of 10
    // becomes 20. The matrix entries a to d are not scaled.
    const double sx = (rect.x2 - rect.x1) / (old.x2 - old.x1);
    const double sy = (rect.y2 - rect.y1) / (old.y2 - old.y1);
    ADP::Dictionary_FixedPrintPtr fixed = annotation->Watermark_FixedPrint;
    const double e = fixed->Matrix[4], f = fixed->Matrix[5], h = fixed->H, v = fixed->V;
    // A pure move (both scales 1) or a translation of zeros changes none of the four values, and
    // the dictionary is then not marked as modified.
    if (e * sx == e && f * sy == f && h * sx == h && v * sy == v)
        return;
    MarkFixedPrint(annotation);
    fixed->Matrix[4] = e * sx;
    fixed->Matrix[5] = f * sy;
    fixed->H = h * sx;
    fixed->V = v * sy;
}

PDL::RectAltC Watermark::GetRectC() const
{
    const FormHandle form = NormalOnForm(Dict());
    if (!form.IsEmpty())
        return StoredBox(form->BBox);
    const PDL::RectAltUS rect = GetRect();
    return StoredBox({{rect.x1, rect.y1, rect.x2, rect.y2}});
}

PDL::MatrixC2US Watermark::GetTransMtxF() const
{
    const PDL::RectAltUS rect = GetRect();
    const FormHandle form = NormalOnForm(Dict());
    if (form.IsEmpty())
        return PDL::MatrixC2US();
    const MatrixC2C m = ToMatrix(form->Matrix);
    // The form's own matrix applies first and the fit second, so the result takes a point of the
    // form's content straight to the page. Mapped bounds without width or height make FitMappedBox
    // throw.
    return m * FitMappedBox(form->BBox, m, rect);
}

// Measures the angle from the form's /Matrix and does not consult /Rotate. The fit onto /Rect is
// left out, so a rectangle that stretches the axes unequally does not alter the answer.
PDL::AngleDegs Watermark::GetRotation() const
{
    const FormHandle form = NormalOnForm(Dict());
    if (form.IsEmpty())
        return PDL::AngleDegs(0);
    const std::array<double, 4> box = form->BBox;
    const MatrixC2C m = ToMatrix(form->Matrix);
    const PointC p = m.Transform(PointC(box[0], box[1]));
    const PointC q = m.Transform(PointC(box[2], box[1]));
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // An edge mapped onto a single point has no direction; the test also keeps the divisions below
    // from dividing by zero.
    if (length == 0)
        return PDL::AngleDegs(0);
    // Rounding can carry a quotient a hair beyond 1.
    const double u = Degrees(std::acos(std::max(-1.0, std::min(1.0, dx / length))));
    const double w = Degrees(std::asin(std::max(-1.0, std::min(1.0, dy / length))));
    // The arc cosine covers only 0 to 180, so the sign of the sine picks the half turn. An edge
    // mapped to (0, -1) gives u = 90 and w = -90, hence phi = 270 and a clockwise turn of 90.
    const double phi = w >= 0 ? u : 360 - u;
    // An unturned edge has phi = 0 and gives 360 here, which IntoFullTurn brings back to 0.
    return PDL::AngleDegs(IntoFullTurn(360 - phi));
}

void Watermark::SetRotation(const PDL::AngleDegs& angle)
{
    Dict();
    RequireFiniteAngle(angle.value);
    const double current = GetRotation().value;
    if (angle.value == current)
        return;
    const PDL::RectAltUS rect = GetRect();
    const FormHandle normal = NormalOnForm(Dict());
    if (normal.IsEmpty())
        return;
    const std::array<double, 4> box = normal->BBox;
    const MatrixC2C m = ToMatrix(normal->Matrix);
    // Must be taken while /Matrix and /Rect still hold the old turn, because it carries the scale
    // at which the form is drawn now. It also precedes the first change, so a failed fit leaves
    // the annotation as it was.
    const PDL::MatrixC2US placement = FitMappedBox(box, m, rect);
    if (box[0] >= box[2] || box[1] >= box[3])
        return;

    AnnotHandle annotation = GetAnnotADP();
    annotation.MarkModified();
    // The record runs counter-clockwise: 90 clockwise is stored as 270, and 0 gives 360, which is
    // lowered to 0.
    annotation->Stamp_Rotate = LowerBelow360(360 - angle.value);
    SetModificationDate();

    // The forms already hold the current turn, so only the difference is added: from 30 to 90 it
    // is 60, from 30 to 10 it is 340.
    const double delta = IntoFullTurn(angle.value - current);
    // With a unit box, a matrix of 200 by 100 and a /Rect of 100 100 300 200, a quarter turn gives
    // bounds 100 wide and 200 high. Centred on (200, 150) they become 150 50 250 250.
    const RectAltC turned = MappedBounds(box, m * ClockwiseTurn(delta) * placement);
    // This is the watermark's own SetRect, so a fixed-print translation is scaled along with the
    // new size.
    SetRect(CenteredOn(turned, rect));

    if (annotation->AP.IsEmpty())
        return;
    // A form that several entries name is turned once.
    std::set<const void*> done;
    WalkAppearances(
        *this,
        [&](const FormHandle& form) {
            if (form.IsEmpty())
                PDL_THROW(ERR_WRONG_PARAM);
            // The turn is added to what /Matrix holds, so a second pass over a shared form would
            // turn it by delta again.
            if (done.insert(form.GetRef()).second)
                UpdateAppStm(form, PDL::AngleDegs(delta));
            return true;
        },
        [&]() { return normal; });
}

bool Watermark::UpdateAppStm(FormHandle form, const PDL::AngleDegs& angle)
{
    return TurnFormClockwise(form, angle.value);
}

PDL::MatrixUS2US Watermark::GetFixedPrintMatrix() const
{
    const ADP::Dictionary_FixedPrintPtr fixed = Dict().Watermark_FixedPrint;
    if (fixed.IsEmpty())
        return PDL::MatrixUS2US();
    const std::array<double, 6> m = fixed->Matrix;
    return PDL::MatrixUS2US(m[0], m[1], m[2], m[3], m[4], m[5]);
}

void Watermark::SetFixedPrintMatrix(const PDL::MatrixUS2US& matrix)
{
    // A matrix equal to the reported one stops here, so setting the default on an annotation
    // without /FixedPrint creates no dictionary.
    if (GetFixedPrintMatrix() == matrix)
        return;
    AnnotHandle annotation = GetAnnotADP();
    ADP::Dictionary_FixedPrintPtr fixed = FixedPrintToChange(annotation);
    fixed->Matrix = {{matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f}};
    SetModificationDate();
}

std::pair<double, double> Watermark::GetFixedPrintTranslation() const
{
    const ADP::Dictionary_FixedPrintPtr fixed = Dict().Watermark_FixedPrint;
    if (fixed.IsEmpty())
        return {0, 0};
    return {fixed->H, fixed->V};
}

void Watermark::SetFixedPrintTranslation(const double h, const double v)
{
    // Likewise, (0, 0) without /FixedPrint already matches and marks nothing.
    if (GetFixedPrintTranslation() == std::make_pair(h, v))
        return;
    AnnotHandle annotation = GetAnnotADP();
    if (h == 0 && v == 0) {
        annotation.MarkModified();
        annotation->Watermark_FixedPrint = ADP::Dictionary_FixedPrintPtr();
    } else {
        ADP::Dictionary_FixedPrintPtr fixed = FixedPrintToChange(annotation);
        fixed->H = h;
        fixed->V = v;
    }
    SetModificationDate();
}

double Watermark::GetOpacity() const
{
    const ADP::Dictionary_AppearancePtr ap = Dict().AP;
    if (ap.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    FormHandle form;
    // A state dictionary takes precedence: once it exists, the single /N is not consulted, even
    // when "On" is missing.
    if (!ap->N_Dictionary.IsEmpty()) {
        const auto& states = ap->N_Dictionary->Entries;
        const auto on = states.find(ADP::Dictionary_Appearance::NAME_ON);
        if (on == states.end())
            PDL_THROW(ERR_PDF_STRUCTURE);
        if (on->second.IsEmpty())
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        form = on->second;
    } else {
        form = ap->N;
        if (form.IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE);
    }
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources = form->Resources;
    if (resources.IsEmpty() || resources->ExtGState().Entries.empty())
        return 1.0;
    const ADP::Dictionary_GraphicsStateParameterPtr first = resources->ExtGState().Entries.begin()->second;
    if (first.IsEmpty() || first->CA.IsEmpty() || first->ca.IsEmpty())
        return 1.0;
    // The mean of the stroking and the filling opacity: a /CA of 0.4 with a /ca of 0.6 reads as
    // 0.5. If either is absent, the answer above is 1.
    return (first->CA->GetAsDouble() + first->ca->GetAsDouble()) * 0.5;
}

void Watermark::SetOpacity(const double opacity)
{
    Dict();
    // NaN compares false with 0 and needs its own test. A value above 1 passes here and is refused
    // by the form update.
    if (opacity < 0 || std::isnan(opacity))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
    // Also a precondition check: without a normal form GetOpacity throws, before any form has been
    // touched.
    if (opacity == GetOpacity())
        return;
    const FormHandle normal = NormalOnForm(Dict());
    // A form that several entries name is updated once, and answers alike.
    std::map<const void*, bool> done;
    WalkAppearances(
        *this,
        [&](const FormHandle& form) {
            if (form.IsEmpty())
                PDL_THROW(ERR_WRONG_PARAM);
            const auto known = done.find(form.GetRef());
            if (known != done.end())
                return known->second;
            // The answer is kept because the walk acts on it for each entry: a form that could not
            // take the opacity must be refused again wherever it is named.
            return done[form.GetRef()] = UpdateAppStm(form, opacity);
        },
        // The normal form stays whatever its answer.
        [&]() { return normal; });
    SetModificationDate();
}

bool Watermark::UpdateAppStm(FormHandle form, const double opacity)
{
    return UpdateFormOpacity(*GetCore(), form, opacity);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
