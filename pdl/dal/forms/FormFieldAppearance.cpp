// A field's appearances: the frame that generated appearances begin with,
// finding the widget's stream for normal, rollover or down, and drawing it
// (or the kind's generated look) into a renderer or a caller's bitmap.
#include <algorithm>
#include <cstring>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/DamagedReads.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/StateOperators.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/AppearanceDrawing.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/forms/FieldBorder.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/RotateFitMatrix.h"
#include "pdl/dal/rendering/RenderRun.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
using namespace ADP::Content;

// The rectangle with corners (x0, y0) and (x1, y1), in either order.
Operator* Rect(double x0, double y0, double x1, double y1)
{
    // The re operator takes a corner plus a width and height, so the smaller coordinates become
    // the corner and abs keeps both sizes from going negative: corners (10, 8) and (2, 3) give 2 3
    // 8 5.
    return new Operator_re(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

} // namespace

// Appends the stroke operators for one border style around the box (x0, y0) to (x1, y1). The pen
// width is not set here: lw only positions the paths, so the caller must already have pushed a w
// operator with the same value, as CreateAppStmFrame does.
void AppendFieldBorder(Operators& ops, ADP::Dictionary_BorderStyle::S style, const RawColor& color,
                       const LineDashPattern& dash, double x0, double y0, double x1, double y1, double lw,
                       FormField::Appearance appearance)
{
    // A stroke is centred on its path, so the path is inset by half the width to keep the band
    // inside the box. For a box 100 by 20 with lw 2, the path is 1 1 98 18 and the band reaches
    // exactly to the box's edges.
    const double half = lw / 2;
    switch (style) {
    case ADP::Dictionary_BorderStyle::S::S:
        ops.push_back(FormField::CreateColorOp(true, color, 1.0));
        ops.push_back(Rect(x0 + half, y0 + half, x1 - half, y1 - half));
        ops.push_back(new Operator_S());
        break;
    case ADP::Dictionary_BorderStyle::S::D:
        ops.push_back(FormField::CreateColorOp(true, color, 1.0));
        // The dash has to be set before S, since stroking uses the graphics state in force at that
        // moment.
        ops.push_back(new Operator_d(dash.DashArray, dash.DashPhase));
        ops.push_back(Rect(x0 + half, y0 + half, x1 - half, y1 - half));
        ops.push_back(new Operator_S());
        break;
    case ADP::Dictionary_BorderStyle::S::B:
    case ADP::Dictionary_BorderStyle::S::I: {
        // The whole band in one tone, then its lower-right half in the other.
        const bool beveled = style == ADP::Dictionary_BorderStyle::S::B;
        const bool down = appearance == FormField::Appearance::Down;
        // Factors handed to CreateColorOp with the border colour: outer tones the band that stays
        // visible at the upper left, inner the lower right. In the pressed look the beveled pair
        // swaps, while the inset pair moves further apart, from 0.8 and 1.25 to 4/7 and 1.75. Each
        // pair multiplies to 1.
        double outer = beveled ? 1.25 : 0.8, inner = beveled ? 0.8 : 1.25;
        if (down) {
            outer = beveled ? 0.8 : 4.0 / 7.0;
            inner = beveled ? 1.25 : 1.75;
        }
        ops.push_back(FormField::CreateColorOp(true, color, outer));
        ops.push_back(Rect(x0 + half, y0 + half, x1 - half, y1 - half));
        ops.push_back(new Operator_S());
        // The q and Q pair confines both the second colour and the clip. Without it, whatever is
        // appended after the border would be cut to the lower-right half of the band.
        ops.push_back(new Operator_q());
        ops.push_back(FormField::CreateColorOp(true, color, inner));
        // The clip outline runs along the inner edge of the bottom and right sides, then back
        // along the outer edge. Its slanted ends, from (x0, y0) to (x0 + lw, y0 + lw) and from (x1
        // - lw, y1 - lw) to (x1, y1), give mitred corners where the two tones meet.
        ops.push_back(new Operator_m(x0, y0));
        ops.push_back(new Operator_l(x0 + lw, y0 + lw));
        ops.push_back(new Operator_l(x1 - lw, y0 + lw));
        ops.push_back(new Operator_l(x1 - lw, y1 - lw));
        ops.push_back(new Operator_l(x1, y1));
        ops.push_back(new Operator_l(x1, y0));
        ops.push_back(new Operator_h());
        // W only marks the path for clipping; the clip takes effect with the n that ends the path
        // unpainted, so the two must stay together and come before the second stroke.
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
        ops.push_back(Rect(x0 + half, y0 + half, x1 - half, y1 - half));
        ops.push_back(new Operator_S());
        ops.push_back(new Operator_Q());
        break;
    }
    case ADP::Dictionary_BorderStyle::S::U:
        ops.push_back(FormField::CreateColorOp(true, color, 1.0));
        // Butt caps end the line exactly at x0 and x1, where projecting caps would stick out of
        // the box. With y0 at 0 and lw 1 the line runs at 0.5 and covers heights 0 to 1.
        ops.push_back(new Operator_J(Operator_J::Butt));
        ops.push_back(new Operator_m(x0, y0 + half));
        ops.push_back(new Operator_l(x1, y0 + half));
        ops.push_back(new Operator_S());
        break;
    default:
        break;
    }
}

// Prepares the form's resources, matrix and box, then starts ops with background and border. The
// returned frame holds the upright drawing size and the line width actually used, so that further
// content can be laid out without regard to the widget's rotation.
AppearanceFrame FormField::CreateAppStmFrame(const FormHandle& given, Operators& ops) const
{
    // Everything is read from the field before the form is touched, so a getter that throws leaves
    // both the form and ops as they were.
    const PDL::RectAltUS rect = GetRect();
    const CEL::RightAnglesDegs rotation = GetRotation();
    const ADP::Dictionary_BorderStyle::S style = GetBorderStyle();
    const RawColorT border = GetBorderColorRaw();
    const double borderWidth = GetBorderWidth();
    const LineDashPattern dash = GetBorderDashPattern();
    const RawColorT background = GetBGColorRaw();
    const double w = rect.x2 - rect.x1;
    const double h = rect.y2 - rect.y1;

    FormHandle form = given;
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    form.MarkModified();
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = m_Core->Catalog;
    const ADP::Dictionary_InteractiveFormPtr acroForm = catalog->AcroForm;
    if (!acroForm.IsEmpty() && !acroForm->DR.IsEmpty()) {
        const ADP::Dictionary_ResourcePtr shared = acroForm->DR;
        try {
            form->Resources = CloneResources(shared);
        } catch (CEL::Errors& errors) {
            // A /DR that cannot be read gives the look nothing, with a
            // warning: its font is then found as one /DR lacks.
            if (!ADP::IsDamageOf(errors, shared))
                throw;
            COS::ReportWarning(errors);
        }
    }
    // This must follow the assignment of Resources above, which would replace anything already
    // added there.
    AddOwnResourceFont(form);

    // The content is laid out upright in the drawing box; the matrix turns
    // it onto the widget. The box is also the BBox, so that the turned BBox
    // covers the widget exactly.
    const PDL::RectAltC widgetBox(0, 0, w, h);
    const CEL::SimpleMatrix<PDL::ContentSpace, PDL::ContentSpace> turn =
        CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(widgetBox, 1.0, 1.0, rotation);
    // Carrying the widget's box back through the inverse turn gives the upright drawing area. A
    // widget 100 by 20 turned by 90 degrees gets a box 20 wide and 100 high. The operators below
    // start at 0 0, so they rely on the turn putting the box's lower-left corner at the origin.
    const PDL::RectAltC box = rotation.GetValue() == 0 ? widgetBox : turn.GetInverted().Transform(widgetBox);
    form->Matrix = {turn.a, turn.b, turn.c, turn.d, turn.e, turn.f};
    form->BBox = {box.x1, box.y1, box.x2, box.y2};

    AppearanceFrame frame;
    frame.Width = box.x2 - box.x1;
    frame.Height = box.y2 - box.y1;
    const double W = frame.Width, H = frame.Height;
    // The width is capped at half the shorter side, so that opposite bands meet at most in the
    // middle: a width of 12 in a box 100 by 20 becomes 10. It is stored in the frame even when
    // there is no border colour and nothing gets stroked.
    frame.LineWidth = std::min(borderWidth, std::min(W, H) * 0.5);
    const double lw = frame.LineWidth;

    ops.push_back(new Operator_re(0, 0, W, H));
    ops.push_back(new Operator_n());
    // An empty colour means no fill. The background goes first, because later operators paint over
    // it and the border must stay visible.
    if (!background.empty()) {
        ops.push_back(CreateColorOp(false, background, 1.0));
        ops.push_back(new Operator_re(0, 0, W, H));
        ops.push_back(new Operator_f());
    }
    if (!border.empty()) {
        ops.push_back(new Operator_w(lw));
        AppendFieldBorder(ops, style, border, dash, 0, 0, W, H, lw);
        // The clip left in force after the border is the area inside it, so that content appended
        // later cannot paint over the band. In a box 100 by 20 with lw 2 it is 2 2 96 16. No q
        // precedes it, so it lasts for the rest of the stream unless the caller brackets the
        // whole.
        if (lw > W - lw || lw > H - lw)
            ops.push_back(new Operator_re(0, 0, 0, 0));
        else
            ops.push_back(new Operator_re(lw, lw, W - 2 * lw, H - 2 * lw));
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
    }
    return frame;
}

FormField::FormHandle FormField::GetAppStmADP(Appearance appearance) const
{
    const FieldHandle widget = m_Widget;
    // The enumerator's number is what selects the stream, so the order of Appearance has to match
    // what AppearanceForm expects.
    return AppearanceForm(widget->AP, widget->AS, static_cast<int>(appearance));
}

// Maps form content to the page so that the box, once turned by the form's own matrix, fills rect.
// For the box 0 0 20 100 with a matrix of 0 1 -1 0 100 0, the turned bounds are 100 by 20; a rect
// of that size then needs only a shift.
PDL::MatrixC2US FormField::GetAppearanceMatrix(const std::array<double, 4>& box, const std::array<double, 6>& m,
                                               const PDL::RectAltUS& rect)
{
    const PDL::MatrixC2C matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    double xs[4], ys[4];
    // All four corners are needed, because after a turn or skew the extremes may come from any of
    // them, not just from the two that define the box.
    const double corners[4][2] = {{box[0], box[1]}, {box[2], box[1]}, {box[0], box[3]}, {box[2], box[3]}};
    for (int i = 0; i < 4; ++i) {
        const PDL::PointC p = matrix.Transform(PDL::PointC(corners[i][0], corners[i][1]));
        xs[i] = p.x;
        ys[i] = p.y;
    }
    const double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    const double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
    // The unit square onto the turned box, and onto the rectangle.
    const CEL::SimpleMatrix<PDL::UndefinedSpace, PDL::ContentSpace> turned(x1 - x0, 0, 0, y1 - y0, x0, y0);
    const CEL::Matrix<PDL::UndefinedSpace, PDL::UserSpace> target(rect.x2 - rect.x1, 0, 0, rect.y2 - rect.y1,
                                                                   rect.x1, rect.y1);
    // The factors apply from left to right: the form's matrix, then turned bounds to unit square,
    // then unit square to rect. Bounds without width or height cannot be inverted, which is the
    // failure RenderExisting counts on.
    return matrix * (CEL::Matrix<PDL::ContentSpace, PDL::UndefinedSpace>(turned.GetInverted()) * target);
}

PDL::MatrixC2C FormField::GetUprightTurn(const CEL::RightAnglesDegs& rotation) const
{
    Validate();
    const FieldHandle widget = m_Widget;
    const std::uint32_t noRotate = 16;
    // The turn is the identity unless the page is rotated and the widget carries the NoRotate
    // flag. The empty test comes first, since widget->F needs a widget.
    if (widget.IsEmpty() || rotation.GetValue() == 0 || !(widget->F & noRotate))
        return PDL::MatrixC2C();
    return UprightTurn(widget->Rect, rotation);
}

PDL::RectAltUS FormField::GetDrawnRect(const CEL::RightAnglesDegs& rotation) const
{
    // Uses the same turn that RenderExisting hands to DrawAppearanceForm, so the reported
    // rectangle and the drawing stay in step.
    return TurnedRect(GetRect(), GetUprightTurn(rotation));
}

void FormField::RenderExisting(Rendering::Renderer& renderer, const FormHandle& form, const PDL::RectAltUS& area,
                               const CEL::RightAnglesDegs& rotation) const
{
    if (m_Widget.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    Validate();
    const FieldHandle widget = m_Widget;
    const PDL::RectAltUS rect = widget->Rect;
    // Fails for a box that the matrix turns into one without area.
    GetAppearanceMatrix(form->BBox, form->Matrix, rect);

    // Drawn as a form XObject, so that its /Matrix, its /BBox clip and its
    // group take effect as in any viewer.
    Rendering::RenderOptions options;
    // A default appearance may name a standard font its resources lack.
    options.m_StandardFontFallback = true;
    DrawAppearanceForm(renderer, m_Core, form, rect, area, rotation, options, GetUprightTurn(rotation));
}

namespace {

// The stream of the current (or default) look and its drawing, else the
// kind's drawing without one; false when that drew nothing. A down request
// on a widget that does not highlight finds the normal stream.
bool DrawLook(const FormField& field, bool byDefault, Rendering::Renderer& renderer, FormField::Appearance appearance,
              const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation)
{
    field.Validate();
    const FormField::FieldHandle widget = field.GetWidgetADP();
    const FormField::Appearance looked =
        appearance == FormField::Appearance::Down && widget->H == FieldDict::HighlightingMode::N
            ? FormField::Appearance::Normal
            : appearance;
    const FormField::FormHandle form = byDefault ? field.GetDefaultAppStmADP(looked) : field.GetAppStmADP(looked);
    if (!form.IsEmpty()) {
        // A stream that is found counts as drawn, even if its content paints nothing, so true here
        // does not promise visible marks.
        field.RenderExisting(renderer, form, area, rotation);
        return true;
    }
    // The fallbacks receive the appearance as requested, not the one swapped in for the stream
    // lookup, so they still see Down for a widget that does not highlight.
    return byDefault ? field.RenderDefaultMissing(renderer, appearance, area, rotation)
                     : field.RenderMissing(renderer, appearance, area, rotation);
}

void DrawLookInto(const FormField& field, bool byDefault, FormField::Appearance appearance,
                  const Rendering::RenderTarget& target, const std::vector<double>& background,
                  const PDL::RectAltUS& view, const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation)
{
    field.Validate();
    const Rendering::RendererPtr renderer = Rendering::MakeRenderer(target, background, view);
    // When there is neither a stream nor a drawing by kind, the target is filled white, whatever
    // background was passed in. An exception passes straight through, without that fill.
    if (!DrawLook(field, byDefault, *renderer, appearance, area, rotation))
        Rendering::FillWhite(target);
}

} // namespace

void FormField::Render(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const
{
    // The result is ignored: a renderer belongs to the caller, so nothing is filled in when the
    // field has no look. Only the overloads that take a target do that, through DrawLookInto.
    DrawLook(*this, false, renderer, appearance, area, rotation);
}

void FormField::RenderDefault(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                              const CEL::RightAnglesDegs& rotation) const
{
    DrawLook(*this, true, renderer, appearance, area, rotation);
}

void FormField::Render(Appearance appearance, const Rendering::RenderTarget& target,
                       const std::vector<double>& background, const PDL::RectAltUS& view, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const
{
    DrawLookInto(*this, false, appearance, target, background, view, area, rotation);
}

void FormField::RenderDefault(Appearance appearance, const Rendering::RenderTarget& target,
                              const std::vector<double>& background, const PDL::RectAltUS& view,
                              const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation) const
{
    DrawLookInto(*this, true, appearance, target, background, view, area, rotation);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
