// The generated look of a radio button, drawn in the square of the smaller
// side centred in the widget: a background disc; a border in one of five
// styles, round on widgets with the library's appearance template and
// square on others; then, inside the border, on template widgets a dot in
// the text colour (with a lighter halo when rolled over or pressed), on
// others a cross through the whole widget. Circles are four Bézier arcs with
// the control factor 0.552; the dot and halo are sized by the font size.
#include <algorithm>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/FieldBorder.h"
#include "pdl/dal/forms/GeneratedLook.h"
#include "pdl/dal/forms/RadioButton.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef FormField::Appearance Look;

const double kRadioCircle = 0.552;
// The dot of the normal on state.
const double kDotGray = 0.4;

// The square the drawing stands in: side S = 2r centred at (cx, cy) in the
// layout box W by H (the widget turned upright), the border width b kept to
// r, and the step u the dot is measured in.
struct RadioLayout {
    double w, h, W, H, r, cx, cy, b, u;
    CEL::RightAnglesDegs rotation;
};

RadioLayout MakeRadioLayout(const FormField& field)
{
    RadioLayout L;
    const PDL::RectAltUS rect = field.GetRect();
    // A negative size fails here.
    const CEL::Size<PDL::UserSpace> size(rect.x2 - rect.x1, rect.y2 - rect.y1);
    L.w = size.width;
    L.h = size.height;
    L.rotation = field.GetRotation();
    const bool turned = L.rotation.GetValue() == 90 || L.rotation.GetValue() == 270;
    L.W = turned ? L.h : L.w;
    L.H = turned ? L.w : L.h;
    L.r = 0.5 * std::min(L.W, L.H);
    L.cx = L.W / 2;
    L.cy = L.H / 2;
    const bool border = !field.GetBorderColorRaw().empty();
    L.b = std::min(field.GetBorderWidth(), L.r);
    L.u = border ? (L.r - L.b) / 5 : L.r / 6;
    return L;
}

// The circle of radius rho around (cx, cy): from the leftmost point,
// clockwise, four curves; not closed.
void AppendCircle(Operators& ops, double cx, double cy, double rho)
{
    const double k = kRadioCircle * rho;
    ops.push_back(new Operator_m(cx - rho, cy));
    ops.push_back(new Operator_c(cx - rho, cy + k, cx - k, cy + rho, cx, cy + rho));
    ops.push_back(new Operator_c(cx + k, cy + rho, cx + rho, cy + k, cx + rho, cy));
    ops.push_back(new Operator_c(cx + rho, cy - k, cx + k, cy - rho, cx, cy - rho));
    ops.push_back(new Operator_c(cx - k, cy - rho, cx - rho, cy - k, cx - rho, cy));
}

// The round border: the circle through the middle of the band, in the
// style's tones; beveled and inset stroke its lower-right half again.
void AppendRoundBorder(Operators& ops, ADP::Dictionary_BorderStyle::S style, const RawColor& color,
                       const LineDashPattern& dash, const RadioLayout& L, Look look)
{
    typedef ADP::Dictionary_BorderStyle::S Style;
    const double rho = L.r - L.b / 2;
    const auto circle = [&] {
        AppendCircle(ops, L.cx, L.cy, rho);
        ops.push_back(new Operator_h());
        ops.push_back(new Operator_S());
    };
    switch (style) {
    case Style::S:
        ops.push_back(FormField::CreateColorOp(true, color, 1.0));
        circle();
        break;
    case Style::D:
        ops.push_back(FormField::CreateColorOp(true, color, 1.0));
        ops.push_back(new Operator_d(dash.DashArray, dash.DashPhase));
        circle();
        break;
    case Style::B:
    case Style::I: {
        const bool beveled = style == Style::B;
        const bool down = look == Look::Down;
        double first = beveled ? 1.25 : 0.8, second = beveled ? 0.8 : 1.25;
        if (down) {
            first = beveled ? 0.8 : 4.0 / 7.0;
            second = beveled ? 1.25 : 1.75;
        }
        ops.push_back(FormField::CreateColorOp(true, color, first));
        circle();
        ops.push_back(new Operator_q());
        ops.push_back(FormField::CreateColorOp(true, color, second));
        // The triangle under the rising diagonal of the square.
        ops.push_back(new Operator_m(L.cx - L.r, L.cy - L.r));
        ops.push_back(new Operator_l(L.cx + L.r, L.cy - L.r));
        ops.push_back(new Operator_l(L.cx + L.r, L.cy + L.r));
        ops.push_back(new Operator_h());
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
        circle();
        ops.push_back(new Operator_Q());
        break;
    }
    case Style::U:
        ops.push_back(FormField::CreateColorOp(true, color, 1.0));
        ops.push_back(new Operator_q());
        ops.push_back(new Operator_re(L.cx - L.r, L.cy - L.r, 2 * L.r, L.r));
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
        circle();
        ops.push_back(new Operator_Q());
        break;
    default:
        break;
    }
}

} // namespace

double RadioButton::GetFontSize() const
{
    const double raw = GetFontSizeRaw();
    if (raw != 0)
        return raw;
    return 12 * MakeRadioLayout(*this).u;
}

void RadioButton::CreateAppStm(Appearance appearance, bool on, FormHandle form) const
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    form.MarkModified();
    const RadioLayout L = MakeRadioLayout(*this);
    const double t = std::min(GetFontSize() / 12, L.u);
    const RawColor text = GetFontColorRaw();
    const ADP::Dictionary_BorderStyle::S style = GetBorderStyle();
    const RawColorT border = GetBorderColorRaw();
    const LineDashPattern dash = GetBorderDashPattern();
    const RawColorT background = GetBGColorRaw();
    const bool round = HasTemplate();

    BeginGeneratedForm(*GetCore(), form, L.w, L.h, L.rotation.GetValue());

    Operators ops;
    const double S = 2 * L.r, x0 = L.cx - L.r, y0 = L.cy - L.r;
    ops.push_back(new Operator_re(x0, y0, S, S));
    ops.push_back(new Operator_n());
    if (!background.empty()) {
        ops.push_back(CreateColorOp(false, background, appearance == Look::Down && !round ? 0.8 : 1.0));
        AppendCircle(ops, L.cx, L.cy, L.r);
        ops.push_back(new Operator_h());
        ops.push_back(new Operator_f());
    }
    if (!border.empty()) {
        ops.push_back(new Operator_w(L.b));
        if (round)
            AppendRoundBorder(ops, style, border, dash, L, appearance);
        else
            AppendFieldBorder(ops, style, border, dash, x0, y0, x0 + S, y0 + S, L.b, appearance);
        ops.push_back(new Operator_re(x0 + L.b, y0 + L.b, S - 2 * L.b, S - 2 * L.b));
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
    }
    if (round) {
        if (appearance != Look::Normal) {
            ops.push_back(CreateColorOp(false, text, 10.0));
            AppendCircle(ops, L.cx, L.cy, 4 * t);
            ops.push_back(new Operator_f());
        }
        if (on || appearance == Look::Down) {
            if (!on)
                ops.push_back(CreateColorOp(false, text, 2.5));
            else if (appearance == Look::Normal)
                ops.push_back(CreateColorOp(false, RawColor{kDotGray}, 1.0));
            else
                ops.push_back(CreateColorOp(false, text, 1.0));
            AppendCircle(ops, L.cx, L.cy, 2 * t);
            ops.push_back(new Operator_f());
        }
    } else if (on) {
        // The two diagonals of the whole widget, stroked as the border left
        // the state.
        ops.push_back(new Operator_m(0, 0));
        ops.push_back(new Operator_l(L.W, L.H));
        ops.push_back(new Operator_m(0, L.H));
        ops.push_back(new Operator_l(L.W, 0));
        ops.push_back(new Operator_S());
    }
    form->m_Data.Set(GeneratedContent(ops, *GetCore()));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
