// The generated look of a check box: a background square centred in the
// widget, its border, and in the on state a check mark (widgets with the
// library's appearance template) or a cross; the streams of the default
// state; drawing without stored streams; and the setters whose values the
// streams show.
#include <algorithm>

#include <boost/make_shared.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Dictionary_Appearance.h"
#include "pdl/adp/Dictionary_Catalog.h"
#include "pdl/adp/Dictionary_InteractiveForm.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/dal/CheckBox.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FieldAppearancePatch.h"
#include "pdl/dal/FieldBorder.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/RotateFitMatrix.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;

// The square the drawing stands in: side 2m, centred in the layout box
// (W by H: the widget turned upright), the border width kept to m, and the
// unit e the mark is measured in.
struct Layout {
    // w and h are the widget's own sides; W and H are the same sides, swapped at 90 and 270
    // degrees. The drawing uses W and H, and the form's matrix turns it back onto w by h.
    double w, h, W, H, m, bw, e;
    CEL::RightAnglesDegs rotation;
    double Left() const { return W / 2 - m; }
    double Bottom() const { return H / 2 - m; }
};

Layout MakeLayout(const FormField& field)
{
    // A 20 by 10 widget turned by 90 degrees gives W 10, H 20 and m 5. With a border of width 1, e
    // is (5 - 1) / 5 = 0.8; without a border it is 5 / 6.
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
    // Capped at m, so the square inside the border cannot get a negative side; at the cap e is 0
    // and the mark shrinks to nothing.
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

// A stored size of 0 is replaced by the largest one that fits: CreateAppStm divides the size by 12
// and caps it at e, so 12 times e gives exactly e. With e at 0.8 that is 9.6.
double CheckBox::GetFontSize() const
{
    const double raw = GetFontSizeRaw();
    if (raw != 0)
        return raw;
    return 12 * MakeLayout(*this).e;
}

// Rewrites box, matrix and content of the given form from the field's current settings, so setters
// must store their value before calling it. It does not add the form to the document, which lets
// DrawGenerated pass a scratch one.
void CheckBox::CreateAppStm(Appearance appearance, bool on, FormHandle form) const
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    form.MarkModified();
    const Layout L = MakeLayout(*this);
    // The font size can make the mark smaller but not larger than the square allows: with e at
    // 0.8, size 6 gives 0.5, and size 24 gives 0.8 rather than 2.
    const double u = std::min(GetFontSize() / 12, L.e);
    const RawColor text = GetFontColorRaw();
    const RawColorT border = GetBorderColorRaw();
    const RawColorT background = GetBGColorRaw();
    const bool withTemplate = HasTemplate();

    form->BBox = {0, 0, L.W, L.H};
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = GetCore()->Catalog;
    const ADP::Dictionary_InteractiveFormPtr acroForm = catalog->AcroForm;
    // Without default resources in the interactive form, the form keeps the resources it has.
    if (!acroForm.IsEmpty() && !acroForm->DR.IsEmpty())
        form->Resources = CloneResources(acroForm->DR);
    // A stored form rebuilt after its widget was turned back to upright
    // loses the old turn too.
    form->Matrix = {1, 0, 0, 1, 0, 0};
    if (L.rotation.GetValue() != 0) {
        const auto turn = CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(
            PDL::RectAltC(0, 0, L.w, L.h), 1.0, 1.0, L.rotation);
        form->Matrix = {turn.a, turn.b, turn.c, turn.d, turn.e, turn.f};
    }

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
        // Clips what follows to the square inside the border, so that the mark cannot paint over
        // it. W takes effect with the path-ending operator after it, and n ends the path without
        // painting. With m 5 and width 1 the clip is 8 by 8.
        ops.push_back(new Operator_re(x0 + L.bw, y0 + L.bw, side - 2 * L.bw, side - 2 * L.bw));
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
    }
    const double cx = L.W / 2, cy = L.H / 2;
    // Rollover and Down on template widgets get a square behind the mark, in both states. Its half
    // side of 4u stays within the 5e left inside the border.
    if (withTemplate && appearance != Appearance::Normal) {
        ops.push_back(CreateColorOp(false, text, 10.0));
        ops.push_back(new Operator_re(cx - 4 * u, cy - 4 * u, 8 * u, 8 * u));
        ops.push_back(new Operator_f());
    }
    // The mark is drawn for the on state, and for Down in the off state too, there with its own
    // colour factor.
    if (withTemplate && (on || appearance == Appearance::Down)) {
        if (on)
            ops.push_back(appearance == Appearance::Normal ? CreateColorOp(false, RawColor{MarkGray}, 1.0)
                                                           : CreateColorOp(false, text, 1.0));
        else
            ops.push_back(CreateColorOp(false, text, 2.5));
        // The outermost corner lies at 0.996 s, or 4.98u. As u is at most e, and 5e is the
        // distance from the centre to the inner edge of the border, the mark stays inside it.
        const double s = 5 * u;
        for (int i = 0; i < 6; ++i) {
            const double x = cx + MarkPoints[i][0] * s, y = cy + MarkPoints[i][1] * s;
            // The first corner starts the path and the others extend it; the cast gives both
            // branches of the conditional one type.
            ops.push_back(i == 0 ? static_cast<Operator*>(new Operator_m(x, y)) : new Operator_l(x, y));
        }
        // Filling closes the open path by itself, so no line back to the first corner is needed.
        ops.push_back(new Operator_f());
    } else if (!withTemplate && on) {
        // Stroked in the state the border leaves.
        ops.push_back(new Operator_m(0, 0));
        // The diagonals join the corners of the whole W by H box, not of the square. They cross at
        // the same centre, and with a border the clip above cuts them to the inner square.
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

// The form joins the document only after it is drawn, so a failure while drawing adds no object.
FormField::FormHandle CheckBox::CreateAppStm(Appearance appearance, bool on) const
{
    FormHandle form(new ADP::Stream_XObject_Form());
    CreateAppStm(appearance, on, form);
    GetCore()->DocumentADP.AddNewObject(form);
    return form;
}

FormField::FormHandle CheckBox::GetDefaultAppStmADP(Appearance appearance) const
{
    const bool byDefault = IsDefaultChecked();
    // When the default equals the current state, the current stream already shows it.
    if (byDefault == IsChecked())
        return GetAppStmADP(appearance);
    const std::string state = byDefault ? GetOnStateName(GetFieldADP(), GetWidgetADP()).back()
                                        : ADP::Dictionary_Appearance::NAME_OFF;
    const FieldHandle widget = GetWidgetADP();
    if (widget->AP.IsEmpty())
        return FormHandle();
    const ADP::Dictionary_AppearancePtr ap = widget->AP;
    // found changes only when the key exists. /N is looked up first, so a /D or /R without the
    // state leaves the normal stream as the result.
    auto lookUp = [&state](const StatesHandle& states, FormHandle& found) {
        if (states.IsEmpty())
            return;
        const StatesHandle read = states;
        const auto entry = read->Entries.find(state);
        if (entry != read->Entries.end())
            found = entry->second;
    };
    FormHandle found;
    lookUp(ap->N_Dictionary, found);
    if (appearance == Appearance::Down)
        lookUp(ap->D_Dictionary, found);
    else if (appearance == Appearance::Rollover)
        lookUp(ap->R_Dictionary, found);
    return found;
}

namespace {

// Draws the generated look of the state from a form that the document
// never holds.
bool DrawGenerated(const CheckBox& box, bool on, Rendering::Renderer& renderer, FormField::Appearance appearance,
                   const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation)
{
    const FormHandle scratch(new ADP::Stream_XObject_Form());
    box.CreateAppStm(appearance, on, scratch);
    box.RenderExisting(renderer, scratch, area, rotation);
    return true;
}

} // namespace

// Shows the current state; RenderDefaultMissing does the same for the default one.
bool CheckBox::RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                             const CEL::RightAnglesDegs& rotation) const
{
    return DrawGenerated(*this, IsChecked(), renderer, appearance, area, rotation);
}

bool CheckBox::RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance,
                                    const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation) const
{
    return DrawGenerated(*this, IsDefaultChecked(), renderer, appearance, area, rotation);
}

// The stored streams are patched first; a widget is redrawn only when its patch returns false. A
// false from the base method ends the call before any stream is touched.
bool CheckBox::SetFontSize(double size)
{
    if (!FormField::SetFontSize(size))
        return false;
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    for (const FieldHandle& w : widgets)
        if (!PatchAppStmsFontSize(*GetCore(), w, size))
            Regenerate(w);
    return true;
}

bool CheckBox::SetFontColor(const Color& color)
{
    if (!FormField::SetFontColor(color))
        return false;
    const RawColor components{color.Red, color.Green, color.Blue};
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    for (const FieldHandle& w : widgets)
        if (!PatchAppStmsTextColor(*GetCore(), w, components))
            Regenerate(w);
    return true;
}

// The base call comes first because the redraw reads the style back through the getter. The other
// border setters and SetBGColor keep the same order.
bool CheckBox::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    if (!FormField::SetBorderStyle(style))
        return false;
    RegenerateAll();
    return true;
}

// An empty colour means no border, which also drops the clip and changes e: with m 5 and width 1,
// from 0.8 to 5 / 6.
bool CheckBox::SetBorderColor(const ColorRGBT& color)
{
    if (!FormField::SetBorderColor(color))
        return false;
    RegenerateAll();
    return true;
}

// The width also scales the mark: with m 5, going from 1 to 2 lowers e from 0.8 to 0.6.
bool CheckBox::SetBorderWidth(double width)
{
    if (!FormField::SetBorderWidth(width))
        return false;
    RegenerateAll();
    return true;
}

bool CheckBox::SetBorderDashPattern(const LineDashPattern& pattern)
{
    if (!FormField::SetBorderDashPattern(pattern))
        return false;
    RegenerateAll();
    return true;
}

// With an empty colour the redrawn streams contain no background fill.
bool CheckBox::SetBGColor(const ColorRGBT& color)
{
    if (!FormField::SetBGColor(color))
        return false;
    RegenerateAll();
    return true;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
