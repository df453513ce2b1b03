// The generated appearances of a push button: a background with rounded
// corners, the border in one of five styles (rounded too on widgets with the
// library's appearance template), and the caption of the appearance centred
// on one line inside the border. Template widgets in the template's own
// gray and light gray show blue tones when rolled over and pressed; other
// buttons darken their background when pressed.
#include <algorithm>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/FieldBorder.h"
#include "pdl/dal/forms/GeneratedLook.h"
#include "pdl/dal/forms/PushButton.h"
#include "pdl/dal/fontkit/TypeSetter.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::Appearance Look;
typedef ADP::Dictionary_BorderStyle::S Style;

const double kCircle = 0.552;
// /TP: the icon alone, no caption.
const std::uint32_t kIconOnly = 1;
// The template's own colours, and the tones that replace them when the
// button is rolled over and pressed: constants made into colours where a
// button is drawn, so that loading the library builds none of them.
typedef double Rgb[3];
constexpr Rgb kTemplateBorder{0.6, 0.6, 0.6};
constexpr Rgb kTemplateBackground{0.83, 0.83, 0.83};
constexpr Rgb kRolloverFill{216 / 255.0, 243 / 255.0, 254 / 255.0};
constexpr Rgb kDownFill{179 / 255.0, 231 / 255.0, 252 / 255.0};
constexpr Rgb kRolloverStroke{161 / 255.0, 225 / 255.0, 251 / 255.0};
constexpr Rgb kDownStroke{82 / 255.0, 195 / 255.0, 247 / 255.0};

RawColor MakeColor(const Rgb& rgb)
{
    return RawColor(rgb, rgb + 3);
}

// The W by H box with corners of radius r, inset by p: the corner centres
// stay where they are, so the arcs have radius r - p.
void AppendRoundedBox(Operators& ops, double W, double H, double r, double p)
{
    const double k = kCircle * (r - p);
    ops.push_back(new Operator_m(p, r));
    ops.push_back(new Operator_l(p, H - r));
    ops.push_back(new Operator_c(p, H - r + k, r - k, H - p, r, H - p));
    ops.push_back(new Operator_l(W - r, H - p));
    ops.push_back(new Operator_c(W - r + k, H - p, W - p, H - r + k, W - p, H - r));
    ops.push_back(new Operator_l(W - p, r));
    ops.push_back(new Operator_c(W - p, r - k, W - r + k, p, W - r, p));
    ops.push_back(new Operator_l(r, p));
    ops.push_back(new Operator_c(r - k, p, p, r - k, p, r));
    ops.push_back(new Operator_h());
}

// The rounded border of template widgets; beveled and inset stroke the
// bottom and right sides again in the second tone.
void AppendRoundedBorder(Operators& ops, Style style, const RawColor& color, const LineDashPattern& dash, double W,
                         double H, double r, double bw, Look look)
{
    const double half = bw / 2;
    switch (style) {
    case Style::S:
        ops.push_back(FormField::CreateColorOp(true, color, 1.0));
        AppendRoundedBox(ops, W, H, r, half);
        ops.push_back(new Operator_S());
        break;
    case Style::D:
        ops.push_back(FormField::CreateColorOp(true, color, 1.0));
        ops.push_back(new Operator_d(dash.DashArray, dash.DashPhase));
        AppendRoundedBox(ops, W, H, r, half);
        ops.push_back(new Operator_S());
        break;
    case Style::B:
    case Style::I: {
        const bool beveled = style == Style::B;
        double whole = beveled ? 1.25 : 0.8, part = beveled ? 0.8 : 1.25;
        if (look == Look::Down) {
            whole = beveled ? 0.8 : 4.0 / 7.0;
            part = beveled ? 1.25 : 1.75;
        }
        ops.push_back(FormField::CreateColorOp(true, color, whole));
        AppendRoundedBox(ops, W, H, r, half);
        ops.push_back(new Operator_S());
        ops.push_back(new Operator_q());
        ops.push_back(FormField::CreateColorOp(true, color, part));
        ops.push_back(new Operator_m(0, 0));
        ops.push_back(new Operator_l(r, r));
        ops.push_back(new Operator_l(W - r, r));
        ops.push_back(new Operator_l(W - r, H - r));
        ops.push_back(new Operator_l(W, H));
        ops.push_back(new Operator_l(W, 0));
        ops.push_back(new Operator_h());
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
        AppendRoundedBox(ops, W, H, r, half);
        ops.push_back(new Operator_S());
        ops.push_back(new Operator_Q());
        break;
    }
    case Style::U:
        ops.push_back(FormField::CreateColorOp(true, color, 1.0));
        ops.push_back(new Operator_q());
        ops.push_back(new Operator_m(0, 0));
        ops.push_back(new Operator_l(r, r));
        ops.push_back(new Operator_l(W - r, r));
        ops.push_back(new Operator_l(W, 0));
        ops.push_back(new Operator_h());
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
        AppendRoundedBox(ops, W, H, r, half);
        ops.push_back(new Operator_S());
        ops.push_back(new Operator_Q());
        break;
    default:
        break;
    }
}

} // namespace

void PushButton::CreateAppStm(Appearance appearance, FormHandle form) const
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (form.IsIndirect())
        form.MarkModified();
    const PDL::RectAltUS rect = GetRect();
    // A negative size fails here.
    const CEL::Size<PDL::UserSpace> size(rect.x2 - rect.x1, rect.y2 - rect.y1);
    const CEL::RightAnglesDegs rotation = GetRotation();
    const std::string fontName = GetFontName();
    const double fontSize = FormField::GetFontSize();
    const RawColor text = GetFontColorRaw();
    const Style style = GetBorderStyle();
    const RawColorT border = GetBorderColorRaw();
    const double borderWidth = GetBorderWidth();
    const LineDashPattern dash = GetBorderDashPattern();
    const RawColorT background = GetBGColorRaw();
    const std::wstring caption = GetCaption(appearance);
    const FieldHandle widget = GetWidgetADP();
    const bool withTemplate = widget->VarskAPTemplate != FieldDict::AppearanceTemplate::None;
    // Without /MK there is no icon either: the caption shows.
    const std::uint32_t position =
        widget->MK.IsEmpty() ? 0 : ADP::Dictionary_AppearanceCharacteristicsPtr(widget->MK)->TP;

    const bool turned = rotation.GetValue() == 90 || rotation.GetValue() == 270;
    const double W = turned ? size.height : size.width, H = turned ? size.width : size.height;
    BeginGeneratedForm(*GetCore(), form, size.width, size.height, rotation.GetValue());

    const double m = 0.5 * std::min(W, H);
    const double bw = std::min(borderWidth, m);
    const double r = std::min(m, 0.25 * fontSize);
    // Exactly the template's colours: a colour the caller changed, even
    // slightly, is drawn as given.
    const bool templateColors =
        withTemplate && border == MakeColor(kTemplateBorder) && background == MakeColor(kTemplateBackground);

    Operators ops;
    ops.push_back(new Operator_re(0, 0, W, H));
    ops.push_back(new Operator_n());
    if (!background.empty()) {
        if (templateColors && appearance != Look::Normal)
            ops.push_back(
                CreateColorOp(false, MakeColor(appearance == Look::Rollover ? kRolloverFill : kDownFill), 1.0));
        else
            ops.push_back(CreateColorOp(false, background, appearance == Look::Down ? 0.8 : 1.0));
        AppendRoundedBox(ops, W, H, r, 0);
        ops.push_back(new Operator_f());
    }
    if (!border.empty()) {
        RawColor stroke = border;
        if (templateColors && appearance != Look::Normal)
            stroke = MakeColor(appearance == Look::Rollover ? kRolloverStroke : kDownStroke);
        ops.push_back(new Operator_w(bw));
        if (withTemplate)
            AppendRoundedBorder(ops, style, stroke, dash, W, H, r, bw, appearance);
        else
            AppendFieldBorder(ops, style, stroke, dash, 0, 0, W, H, bw, appearance);
        ops.push_back(new Operator_re(bw, bw, W - 2 * bw, H - 2 * bw));
        ops.push_back(new Operator_W());
        ops.push_back(new Operator_n());
    }
    if (position != kIconOnly) {
        FontKit::TypeSetter::Options options;
        options.m_Box = PDL::RectAltU(0, 0, W, H);
        options.m_Padding = {bw, bw, -bw, -bw};
        options.m_Font = GetBasicFont(fontName);
        options.m_FontName = fontName;
        options.m_FontSize = fontSize;
        options.m_FontColor = text;
        options.m_Text = caption;
        options.SetTextLineWrapping(false);
        options.SetTextHorAlignment(FontKit::TypeSetter::Options::HorAlignment::Center);
        options.SetTextVerAlignment(FontKit::TypeSetter::Options::VerAlignment::Middle);
        FontKit::TypeSetter(options).GenerateOps(ops);
    }
    form->m_Data.Set(GeneratedContent(ops, *GetCore()));
}

FormField::FormHandle PushButton::CreateAppStm(Appearance appearance) const
{
    FormHandle form(new ADP::Stream_XObject_Form());
    CreateAppStm(appearance, form);
    GetCore()->DocumentADP.AddNewObject(form);
    return form;
}

bool PushButton::RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                               const CEL::RightAnglesDegs& rotation) const
{
    // A form that the document never holds.
    const FormHandle scratch(new ADP::Stream_XObject_Form());
    CreateAppStm(appearance, scratch);
    RenderExisting(renderer, scratch, area, rotation);
    return true;
}

bool PushButton::RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance,
                                      const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation) const
{
    return RenderMissing(renderer, appearance, area, rotation);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
