/*
 * Builds, turns and draws rubber stamps from icon templates. Stored forms take precedence for
 * geometry: GetRectC, GetTransMtxF and SetRotation look for a normal form first, then the
 * template, then a plain fallback. The dictionary stores a counter-clockwise angle while callers
 * use clockwise ones, so each crossing subtracts from 360. SetRotation must keep /Rotate, /Rect
 * and the form matrices in step, and so reads the old geometry before writing. Matrices multiply
 * left to right: the left factor acts on the artwork first.
 */
#include "pdl/dal/annotations/Stamp.h"

#include <cmath>
#include <set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/annotations/TurnedAppearance.h"
#include "pdl/dal/rendering/RenderRun.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

const double kSqrt2 = 1.4142135623730951;

std::array<double, 4> BoxArray(const PDL::RectAltC& box)
{
    return {{box.x1, box.y1, box.x2, box.y2}};
}

MatrixC2C Scale(double sx, double sy)
{
    return MatrixC2C(sx, 0, 0, sy, 0, 0);
}

// The media box of the icon's normal template.
PDL::RectAltC TemplateBox(const COS::NameString& icon)
{
    // The operators are loaded only because the box comes with them; they are dropped on return.
    ADP::Content::Operators operators;
    PDL::RectAltC box;
    Annotation::GetExtPDFResOps(Annotation::Type::Stamp, COS::NameConvert(icon), Annotation::Appearance::Normal,
                                operators, box);
    return box;
}

} // namespace

Stamp::Stamp(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Stamp);
}

Stamp::Stamp(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
             const PDL::RectAltUS& rect, const COS::NameString& icon, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Stamp, rect, 1.0, name)
{
    // A new object is saved whole: no modification step.
    AnnotHandle dict = GetAnnotADP();
    dict->Stamp_Name = icon;
    ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance());
    dict->AP = appearance;
    // The dictionary already shares this appearance object, so filling /N here reaches the
    // annotation.
    appearance->N = CreateAppStm(icon, MatrixC2C(), GetRotation(), GetOpacity(), Appearance::Normal);
}

COS::NameString Stamp::GetIcon() const
{
    return Dict().Stamp_Name;
}

void Stamp::SetIcon(const COS::NameString& icon)
{
    Dict();
    if (icon.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Setting the same icon again keeps the existing appearance and leaves the modification date
    // alone.
    if (icon == GetIcon())
        return;
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    // The old forms show the previous icon, so they must go together with the name change.
    dict->AP = ADP::Dictionary_AppearancePtr();
    dict->Stamp_Name = icon;
    SetModificationDate();
}

PDL::AngleDegs Stamp::GetRotation() const
{
    // A stored 90 counter-clockwise reads as 270 clockwise; a stored 0 gives 360, which folds back
    // to 0.
    return PDL::AngleDegs(IntoFullTurn(360 - Dict().Stamp_Rotate));
}

PDL::RectAltC Stamp::GetRectC() const
{
    const FormHandle form = NormalOnForm(Dict());
    if (!form.IsEmpty())
        return StoredBox(form->BBox);
    try {
        return TemplateBox(GetIcon());
    } catch (const CEL::Errors&) {
        const PDL::RectAltUS rect = GetRect();
        return StoredBox({{rect.x1, rect.y1, rect.x2, rect.y2}});
    }
}

PDL::MatrixC2US Stamp::GetTransMtxF() const
{
    Dict();
    const PDL::RectAltUS rect = GetRect();
    const FormHandle form = NormalOnForm(Dict());
    if (!form.IsEmpty()) {
        const MatrixC2C m = ToMatrix(form->Matrix);
        // The form's own matrix acts first, then the fit that carries its mapped box onto /Rect.
        return m * FitMappedBox(form->BBox, m, rect);
    }
    try {
        const PDL::RectAltC box = TemplateBox(GetIcon());
        const double rotation = GetRotation().value;
        const PDL::SizeC inner = GetInnerRectSize(PDL::SizeUS{rect.x2 - rect.x1, rect.y2 - rect.y1},
                                                  PDL::AngleDegs(rotation), box);
        // Scaling comes before the turn, so it acts along the artwork's own axes. For a 200 by 100
        // template at 90 degrees in a /Rect 100 wide and 200 high, the inner size is 200 by 100
        // and both scales are 1. With the template's corner at the origin, the turned box spans x
        // 0..100 and y -200..0, and the translation below lifts it by 200.
        const MatrixC2C linear =
            Scale(inner.width / (box.x2 - box.x1), inner.height / (box.y2 - box.y1)) * ClockwiseTurn(rotation);
        // The turned box is as large as /Rect: its lower-left corner goes
        // onto the rectangle's.
        const RectAltC turned = MappedBounds(BoxArray(box), linear);
        return PDL::MatrixC2US(linear.a, linear.b, linear.c, linear.d, rect.x1 - turned.x1, rect.y1 - turned.y1);
    } catch (const CEL::Errors&) {
        return PDL::MatrixC2US();
    }
}

void Stamp::SetRotation(const PDL::AngleDegs& angle)
{
    Dict();
    // The check precedes every write, so a bad angle leaves the annotation unchanged.
    RequireFiniteAngle(angle.value);
    const double current = GetRotation().value;
    if (angle.value == current)
        return;
    const PDL::RectAltUS rect = GetRect();

    // The present geometry: box, matrix, placement and template scale.
    std::array<double, 4> box = {{0, 0, 1, 1}};
    // These defaults describe a unit square stretched onto /Rect, and stay in force when neither a
    // form nor a template gives a usable box.
    MatrixC2C m;
    PDL::MatrixC2US placement(rect.x2 - rect.x1, 0, 0, rect.y2 - rect.y1, rect.x1, rect.y1);
    MatrixC2C scale;
    const FormHandle governing = NormalOnForm(Dict());
    bool found = false;
    if (!governing.IsEmpty()) {
        const std::array<double, 4> formBox = governing->BBox;
        const MatrixC2C formMatrix = ToMatrix(governing->Matrix);
        const PDL::MatrixC2US fit = FitMappedBox(formBox, formMatrix, rect);
        // A form with an empty /BBox has no shape to turn, so the template is tried instead.
        if (formBox[0] < formBox[2] && formBox[1] < formBox[3]) {
            box = formBox;
            m = formMatrix;
            placement = fit;
            found = true;
        }
    }
    if (!found) {
        try {
            const PDL::RectAltC icon = TemplateBox(GetIcon());
            const PDL::SizeC inner = GetInnerRectSize(PDL::SizeUS{rect.x2 - rect.x1, rect.y2 - rect.y1},
                                                      PDL::AngleDegs(current), icon);
            const MatrixC2C s = Scale(inner.width / (icon.x2 - icon.x1), inner.height / (icon.y2 - icon.y1));
            box = BoxArray(icon);
            m = s * ClockwiseTurn(current);
            // A shift is enough here, because the scale is already in the matrix. Its exact
            // position does not matter, since the result is centred on the old rectangle
            // afterwards.
            placement = PDL::MatrixC2US(1, 0, 0, 1, rect.x1, rect.y1);
            // Kept apart from the turn for a form made from the template below, which adds the
            // full angle itself.
            scale = s;
        } catch (const CEL::Errors&) {
            // The unit square stretched onto /Rect, as set above.
        }
    }

    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    // The inverse of GetRotation: 90 clockwise is stored as 270. The old angle was read above,
    // because this overwrites it.
    dict->Stamp_Rotate = LowerBelow360(360 - angle.value);
    SetModificationDate();

    // Only the difference is applied, as the current turn is already in the geometry. Going from
    // 30 to 10 gives -20, which becomes 340.
    const double delta = IntoFullTurn(angle.value - current);
    // The extra turn sits between the form matrix and the page placement, the same place where
    // UpdateAppStm adds it to /Matrix. Fitting the turned form onto the new /Rect therefore keeps
    // the present scale.
    const RectAltC turned = MappedBounds(box, m * ClockwiseTurn(delta) * placement);
    SetRect(CenteredOn(turned, rect));

    // A form that several entries name is turned once.
    std::set<const void*> turnedForms;
    // Existing forms already hold the old turn and get only the difference. A form made anew from
    // the template holds none, so it gets the stored scale and the whole angle.
    WalkAppearances(
        *this,
        [&](const FormHandle& form) {
            if (form.IsEmpty())
                PDL_THROW(ERR_WRONG_PARAM);
            if (turnedForms.insert(form.GetRef()).second)
                UpdateAppStm(form, PDL::AngleDegs(delta));
            return true;
        },
        [&]() { return CreateAppStm(GetIcon(), scale, angle, GetOpacity(), Appearance::Normal); });
}

Annotation::FormHandle Stamp::CreateAppStm(const COS::NameString& icon, const PDL::MatrixC2C& matrix,
                                           const PDL::AngleDegs& angle, double opacity, Appearance appearance) const
{
    // NaN fails both comparisons.
    if (!(opacity >= 0 && opacity <= 1))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
    RequireFiniteAngle(angle.value);
    FormHandle form(new ADP::Stream_XObject_Form());
    ADP::Content::Operators operators;
    PDL::RectAltC box;
    GetExtPDFResOps(Type::Stamp, COS::NameConvert(icon), appearance, operators, box);
    form->BBox = BoxArray(box);
    // The caller's matrix acts before the turn, so a scale passed in stretches the upright artwork
    // rather than the turned one.
    form->Matrix = ToArray(matrix * ClockwiseTurn(angle.value));
    // Registration comes last, so a bad argument or a missing template throws before the document
    // gains an object.
    return RegisterNewForm(*GetCore(), form, operators, opacity);
}

bool Stamp::UpdateAppStm(FormHandle form, const PDL::AngleDegs& angle)
{
    return TurnFormClockwise(form, angle.value);
}

boost::shared_ptr<Document> Stamp::GetExtPDFResDoc(const std::string& icon)
{
    return Annotation::GetExtPDFResDoc(Type::Stamp, icon, Appearance::Normal);
}

bool Stamp::RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                          const CEL::RightAnglesDegs& rotation) const
{
    Dict();
    ADP::Content::Operators operators;
    PDL::RectAltC box;
    try {
        GetExtPDFResOps(Type::Stamp, COS::NameConvert(GetIcon()), appearance, operators, box);
    } catch (const CEL::Errors& errors) {
        // Only a missing template counts as nothing to draw; other errors go on to the caller.
        if (TemplateMissing(errors))
            return false;
        throw;
    }
    // Turned counter-clockwise by /Rotate about the origin, then the turned
    // bounds stretched onto /Rect.
    const double rotate = Dict().Stamp_Rotate;
    const MatrixC2C turn = rotate == 0 ? MatrixC2C() : TurnMatrix(rotate);
    const PDL::RectAltUS rect = GetRect();
    const MatrixC2US fit = FitMappedBox(BoxArray(box), turn, rect);
    const MatrixC2US draw = turn * fit;
    operators.push_front(
        new ADP::Content::Operator_cm(MatrixC2C(draw.a, draw.b, draw.c, draw.d, draw.e, draw.f)));
    // This must follow the placement step: the operator put in front last is outermost, so it
    // turns the artwork after it has been placed on the page.
    PrependUprightTurn(*this, rotation, operators);
    Rendering::RunOperators(renderer, GetCore(), area, rotation, Rendering::RectAdjustment::None, operators,
                            Rendering::RenderResources(), Rendering::RenderOptions(), nullptr, nullptr);
    return true;
}

// Reverses the bounds of a turned w by h picture, W = w·c + h·s and H = w·s + h·c, where c and s
// are the absolute cosine and sine of the angle.
PDL::SizeC GetInnerRectSize(const PDL::SizeUS& outer, const PDL::AngleDegs& angle, const PDL::RectAltC& box)
{
    const double W = outer.width, H = outer.height;
    // Tested before the box, so an outer size without area gives (0, 0) even when the box is
    // empty.
    if (W <= 0 || H <= 0)
        return PDL::SizeC{0, 0};
    if (box.x1 >= box.x2 || box.y1 >= box.y2)
        PDL_THROW(ERR_WRONG_PARAM);
    RequireFiniteAngle(angle.value);
    const double a = LowerBelow360(360 - angle.value);
    // At these angles c equals s and both equations become the same one, so the general formula
    // would divide by zero. The box's aspect ratio settles it: W = 106.07 with a 200 by 100 box
    // has r = 2, giving h = 50 and width 100.
    if (a == 315 || a == 225 || a == 45 || a == 135) {
        const double r = (box.x2 - box.x1) / (box.y2 - box.y1);
        const double h = W * kSqrt2 / (1 + r);
        return PDL::SizeC{r * h, h};
    }
    if (a == 0 || a == 180)
        return PDL::SizeC{W, H};
    // A quarter turn swaps the sides.
    if (a == 90 || a == 270)
        return PDL::SizeC{H, W};
    const MatrixC2C turn = TurnMatrix(a);
    const double s = std::fabs(turn.b), c = std::fabs(turn.a);
    // Solves the two equations by elimination. At 30 degrees, outer bounds of 111.6 by 93.3 give d
    // = 0.577 and a picture of 100 by 50.
    const double d = c - s * s / c;
    return PDL::SizeC{std::fabs((W - s * H / c) / d), std::fabs((H - s * W / c) / d)};
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
