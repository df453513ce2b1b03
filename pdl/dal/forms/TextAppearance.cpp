// The generated appearances of a text field: the frame of the widget with
// the value laid out inside it, rebuilt for N, R and D, patched in place for
// a new font or text colour, and drawn without storing it.
#include <iterator>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionary_Appearance.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/GeneratedLook.h"
#include "pdl/dal/forms/Text.h"
#include "pdl/dal/helpers/BasicFont.h"
#include "pdl/dal/helpers/TypeSetter.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef FormField::FormHandle FormHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;

const std::uint32_t FlagMultiline = 0x1000;
const std::uint32_t FlagPassword = 0x2000;
// What a password shows for each character: the bullet, 0x95 in WinAnsi.
const wchar_t PasswordMask = 0x2022;

// Calls `patch` for every stream of N, R and D (each state's in name order)
// until one gives false.
template <class Patch>
bool EveryStream(const FormField::FieldHandle& widget, Patch patch)
{
    if (widget->AP.IsEmpty())
        return true;
    const ADP::Dictionary_AppearancePtr ap = widget->AP;
    const std::pair<FormHandle, StatesHandle> entries[] = {
        {ap->N, ap->N_Dictionary}, {ap->R, ap->R_Dictionary}, {ap->D, ap->D_Dictionary}};
    for (const auto& entry : entries) {
        if (!entry.second.IsEmpty()) {
            for (const auto& state : entry.second->Entries)
                if (!state.second.IsEmpty() && !patch(state.second))
                    return false;
        } else if (!entry.first.IsEmpty() && !patch(entry.first)) {
            return false;
        }
    }
    return true;
}

bool IsFillColor(OperatorType type)
{
    return type == OperatorType::cs || type == OperatorType::sc || type == OperatorType::scn ||
           type == OperatorType::g || type == OperatorType::rg || type == OperatorType::k;
}

// After these the fill colour may differ, or something has been painted.
bool EndsColorSearch(OperatorType type)
{
    switch (type) {
    case OperatorType::Q:
    case OperatorType::gs:
    case OperatorType::re:
    case OperatorType::S:
    case OperatorType::s:
    case OperatorType::f:
    case OperatorType::f_star:
    case OperatorType::B:
    case OperatorType::B_star:
    case OperatorType::b:
    case OperatorType::b_star:
    case OperatorType::BI_ID_EI:
    case OperatorType::Do:
        return true;
    default:
        return false;
    }
}

// The bullet at 0x95 where the font also has it there (WinAnsi names the
// same glyph at codes below it, which the layout finds first), the code
// that readers know for a masked character.
void UseBulletCode(const Helpers::BasicFont& font, Operators& operators)
{
    const std::string standard(1, '\x95');
    std::u16string text;
    try {
        font.GetU16Code(standard, text);
    } catch (const CEL::Errors&) {
        return;
    }
    if (text != u"\u2022")
        return;
    for (Operator* op : operators)
        if (op->Type == OperatorType::TJ)
            for (Operator_TJ::Item& item : static_cast<Operator_TJ*>(op)->Items)
                if (!item.IsAdjustment)
                    item.Str.assign(item.Str.size(), standard[0]);
}

} // namespace

void Text::CreateAppStm(Appearance, const std::u16string& value, FormHandle form) const
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    Core& core = *GetCore();
    // Filled apart first: a failure leaves `form` as it was.
    FormHandle scratch(new ADP::Stream_XObject_Form());
    Operators operators;
    const AppearanceFrame frame = CreateAppStmFrame(scratch, operators);

    const std::string fontName = GetFontName();
    const boost::shared_ptr<Helpers::BasicFont> font = GetBasicFont(fontName, CEL::ToWStr(value));
    const double size = GetFontSize();
    const RawColor color = GetFontColorRaw();
    const bool multiline = GetFieldFlag(FlagMultiline);
    const bool password = GetFieldFlag(FlagPassword);
    TextQuadding quadding = TextQuadding::Left;
    try {
        quadding = GetTextQuadding();
    } catch (const CEL::Errors&) {
        // A /Q out of range reads as left.
    }

    std::wstring text = CEL::ToWStr(value);
    if (password)
        for (wchar_t& c : text)
            if (c != L'\n')
                c = PasswordMask;
    const double W = frame.Width, H = frame.Height, lw = frame.LineWidth;
    double offset = 0;
    if (!multiline) {
        offset = (H - FieldFontBoxHeight(*this, fontName, *font) * size - lw) * 0.5;
    }

    Helpers::TypeSetter::Options options;
    options.m_Box = PDL::RectAltU(0, 0, W, H);
    options.m_Padding = {lw, lw + offset, -lw, -(lw + offset)};
    options.m_Font = font;
    options.m_FontName = fontName;
    options.m_FontSize = size;
    options.m_FontColor = color;
    options.m_Text = text;
    options.SetTextLineWrapping(multiline);
    options.SetTextHorAlignment(static_cast<Helpers::TypeSetter::Options::HorAlignment>(quadding));
    Helpers::TypeSetter(options).GenerateOps(operators);
    if (password)
        UseBulletCode(*font, operators);
    scratch->m_Data.Set(GeneratedContent(operators, core));
    CopyGeneratedLook(scratch, form);
}

FormField::FormHandle Text::CreateAppStm(Appearance appearance, const std::u16string& value) const
{
    FormHandle form(new ADP::Stream_XObject_Form());
    CreateAppStm(appearance, value, form);
    GetCore()->DocumentADP.AddNewObject(form);
    return form;
}

void Text::CreateAppStms(const std::u16string& value)
{
    Validate();
    Core& core = *GetCore();
    // All three laid out before the widget changes.
    FormHandle looks[3];
    for (int i = 0; i < 3; ++i) {
        looks[i] = FormHandle(new ADP::Stream_XObject_Form());
        CreateAppStm(static_cast<Appearance>(i), value, looks[i]);
    }

    InstallGeneratedLooks(core, GetWidgetADP(), looks);
}

bool Text::UpdateAppStms(const std::string& fontName)
{
    Validate();
    return EveryStream(GetWidgetADP(), [&](const FormHandle& form) { return UpdateAppStm(form, fontName); });
}

bool Text::UpdateAppStms(const RawColor& color)
{
    Validate();
    return EveryStream(GetWidgetADP(), [&](const FormHandle& form) { return UpdateAppStm(form, color); });
}

bool Text::UpdateAppStm(FormHandle form, const std::string& fontName)
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    ADP::Memory::AutoLockPtr pin(form);
    Core& core = *GetCore();
    Operators operators;
    LoadGeneratedContent(form, core, operators);
    bool found = false;
    for (Operator* op : operators)
        if (op->Type == OperatorType::Tf) {
            static_cast<Operator_Tf*>(op)->FontName = fontName;
            found = true;
        }
    if (!found)
        return false;
    const std::string text = GeneratedContent(operators, core);
    form.MarkModified();
    form->m_Data.Set(text);
    return true;
}

bool Text::UpdateAppStm(FormHandle form, const RawColor& color)
{
    std::unique_ptr<Operator> fill;
    if (color.size() == 1)
        fill.reset(new Operator_g(color[0]));
    else if (color.size() == 3)
        fill.reset(new Operator_rg(color[0], color[1], color[2]));
    else if (color.size() == 4)
        fill.reset(new Operator_k(color[0], color[1], color[2], color[3]));
    else
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long long>(color.size()));
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    ADP::Memory::AutoLockPtr pin(form);
    Core& core = *GetCore();
    Operators operators;
    LoadGeneratedContent(form, core, operators);
    if (operators.empty())
        return false;

    bool changed = false;
    for (auto at = operators.begin(); at != operators.end(); ++at) {
        if ((*at)->Type != OperatorType::TJ)
            continue;
        if (at == operators.begin()) {
            operators.insert(at, fill->Clone());
            changed = true;
            continue;
        }
        for (auto back = std::prev(at);; --back) {
            const OperatorType type = (*back)->Type;
            if (type == OperatorType::TJ)
                break;
            if (IsFillColor(type)) {
                delete *back;
                *back = fill->Clone();
                changed = true;
                break;
            }
            if (EndsColorSearch(type)) {
                operators.insert(std::next(back), fill->Clone());
                changed = true;
                break;
            }
            if (back == operators.begin())
                break;
        }
    }
    if (!changed)
        return false;
    const std::string text = GeneratedContent(operators, core);
    form.MarkModified();
    form->m_Data.Set(text);
    return true;
}

void Text::RenderGenerated(Rendering::Renderer& renderer, const std::u16string& value, const PDL::RectAltUS& area,
                           const CEL::RightAnglesDegs& rotation) const
{
    // Never registered: the document does not change.
    FormHandle form(new ADP::Stream_XObject_Form());
    CreateAppStm(Appearance::Normal, value, form);
    RenderExisting(renderer, form, area, rotation);
}

bool Text::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                         const CEL::RightAnglesDegs& rotation) const
{
    RenderGenerated(renderer, GetText(), area, rotation);
    return true;
}

bool Text::RenderDefaultMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                                const CEL::RightAnglesDegs& rotation) const
{
    RenderGenerated(renderer, GetDefaultText(), area, rotation);
    return true;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
