// The generated look of a check box: a background square centred in the
// widget, its border, and in the on state a check mark (widgets with the
// library's appearance template) or a cross; the streams of the default
// state; drawing without stored streams; and the setters whose values the
// streams show.
#include <algorithm>

#include <boost/make_shared.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/ButtonStates.h"
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/FieldAppearancePatch.h"
#include "pdl/dal/forms/FieldBorder.h"
#include "pdl/dal/forms/GeneratedLook.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;

// The square the drawing stands in: side 2m, centred in the layout box
// (W by H: the widget turned upright), the border width kept to m, and the
// unit e the mark is measured in.
struct Layout {
    double w, h, W, H, m, bw, e;
    CEL::RightAnglesDegs rotation;
    double Left() const { return W / 2 - m; }
    double Bottom() const { return H / 2 - m; }
};

Layout MakeLayout(const FormField& field)
{
    Layout layout;
    const PDL::RectAltUS rect = field.GetRect();
    // A negative size fails here.
    const CEL::Size<PDL::UserSpace> size(rect.x2 - rect.x1, rect.y2 - rect.y1);
    layout.w = size.width;
    layout.h = size.height;
    layout.rotation = field.GetRotation();
    const bool turned = layout.rotation.GetValue() == 90 || layout.rotation.GetValue() == 270;
    layout.W = turned ? layout.h : layout.w;
    layout.H = turned ? layout.w : layout.h;
    layout.m = 0.5 * std::min(layout.W, layout.H);
    const bool border = !field.GetBorderColorRaw().empty();
    layout.bw = border ? std::min(field.GetBorderWidth(), layout.m) : 0;
    layout.e = border ? (layout.m - layout.bw) / 5 : layout.m / 6;
    return layout;
}

// The check mark's six corners, in units of s from the centre.
const double MarkPoints[6][2] = {{-0.996, 0.04}, {-0.712, 0.32}, {-0.14, -0.244},
                                 {0.7, 0.604},   {0.98, 0.32},   {-0.152, -0.812}};
// The mark of the normal on state on template widgets.
const double MarkGray = 0.4;

} // namespace

double CheckBox::GetFontSize() const
{
    const double raw = GetFontSizeRaw();
    if (raw != 0)
        return raw;
    return 12 * MakeLayout(*this).e;
}

void CheckBox::CreateAppStm(Appearance appearance, bool on, FormHandle form) const
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    form.MarkModified();
    const Layout L = MakeLayout(*this);
    const double u = std::min(GetFontSize() / 12, L.e);
    const RawColor text = GetFontColorRaw();
    const RawColorT border = GetBorderColorRaw();
    const RawColorT background = GetBGColorRaw();
    const bool withTemplate = HasTemplate();

    BeginGeneratedForm(*GetCore(), form, L.w, L.h, L.rotation.GetValue());

    Operators ops;
    const double x0 = L.Left(), y0 = L.Bottom(), side = 2 * L.m;
    ops.push_back(new Operator_re(x0, y0, side, side));
    ops.push_back(new Operator_n());
    if (!background.empty()) {
        const double factor = appearance == Appearance::Down && !withTemplate ? 0.8 : 1.0;
        ops.push_back(CreateColorOp(false, background, factor));
        ops.push_back(new Operator_re(x0, y0, side, side));
        ops.push_back(new Operator_f());
    }
    if (!border.empty()) {
        ops.push_back(new Operator_w(L.bw));
        AppendFieldBorder(ops, GetBorderStyle(), border, GetBorderDashPattern(), x0, y0, x0 + side, y0 + side, L.bw,
                          appearance);
        ops.push_back(new Operator_re(x0 + L.bw, y0 + L.bw, side - 2 * L.bw, side - 2 * L.bw));
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
    }
    const double cx = L.W / 2, cy = L.H / 2;
    if (withTemplate && appearance != Appearance::Normal) {
        ops.push_back(CreateColorOp(false, text, 10.0));
        ops.push_back(new Operator_re(cx - 4 * u, cy - 4 * u, 8 * u, 8 * u));
        ops.push_back(new Operator_f());
    }
    if (withTemplate && (on || appearance == Appearance::Down)) {
        if (on)
            ops.push_back(appearance == Appearance::Normal ? CreateColorOp(false, RawColor{MarkGray}, 1.0)
                                                           : CreateColorOp(false, text, 1.0));
        else
            ops.push_back(CreateColorOp(false, text, 2.5));
        const double s = 5 * u;
        for (int i = 0; i < 6; ++i) {
            const double x = cx + MarkPoints[i][0] * s, y = cy + MarkPoints[i][1] * s;
            ops.push_back(i == 0 ? static_cast<Operator*>(new Operator_m(x, y)) : new Operator_l(x, y));
        }
        ops.push_back(new Operator_f());
    } else if (!withTemplate && on) {
        // Stroked in the state the border leaves.
        ops.push_back(new Operator_m(0, 0));
        ops.push_back(new Operator_l(L.W, L.H));
        ops.push_back(new Operator_m(0, L.H));
        ops.push_back(new Operator_l(L.W, 0));
        ops.push_back(new Operator_S());
    }

    std::string content;
    Save(ops, GetCore()->DocumentADP.GetFormat().Version, COS::Compression(),
         boost::make_shared<IO::StringBuffer>(content));
    form->m_Data.Set(content);
}


} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
