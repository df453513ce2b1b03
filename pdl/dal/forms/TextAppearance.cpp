// The generated appearances of a text field: the frame of the widget with
// the value laid out inside it, rebuilt for N, R and D, patched in place for
// a new font or text colour, and drawn without storing it.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/FieldFallback.h"
#include "pdl/dal/forms/FieldFlags.h"
#include "pdl/dal/forms/GeneratedLook.h"
#include "pdl/dal/forms/Text.h"
#include "pdl/dal/fontkit/BasicFont.h"
#include "pdl/dal/fontkit/TypeSetter.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef FormField::FormHandle FormHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;

const std::uint32_t FlagFileSelect = 0x100000;
const std::uint32_t FlagComb = 0x1000000;
// The sizes an automatic font size keeps to, and the room it leaves right
// of the value.
const double AutoSizeMin = 4;
const double AutoSizeMax = 12;
const double AutoSizeMargin = 2;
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

bool IsTextFillColor(OperatorType type)
{
    return type == OperatorType::cs || type == OperatorType::sc || type == OperatorType::scn ||
           type == OperatorType::g || type == OperatorType::rg || type == OperatorType::k;
}

// After these the fill colour may differ, or something has been painted.
bool EndsTextColorSearch(OperatorType type)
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
void UseBulletCode(const FontKit::BasicFont& font, Operators& operators)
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

// The size of a DA size of 0: the largest at which the value fits the
// inner box, within AutoSizeMin to AutoSizeMax; a single line as high as the
// box lets it be (below AutoSizeMin for a box lower than that), a comb's
// characters each in their cell, wrapped lines all above the box's bottom.
// `options` holds everything but the size and the vertical padding;
// `boxHeight` is the font's box height at size 1.
double AutomaticSize(FontKit::TypeSetter::Options options, double boxHeight, bool multiline)
{
    const double innerWidth = options.GetInnerWidth();
    const double innerHeight = options.GetInnerHeight();
    if (!(innerWidth > 0) || !(innerHeight > 0))
        return AutoSizeMin;
    if (multiline) {
        const auto fits = [&](double size) {
            options.m_FontSize = size;
            const FontKit::TypeSetter layout(options);
            std::size_t lines = 0;
            for (const auto& column : layout.GetColumns())
                lines += column.Lines.size();
            return !layout.IsCut() &&
                   static_cast<double>(lines) * FontKit::TypeSetter::Options::m_LeadingMult * size <= innerHeight;
        };
        if (fits(AutoSizeMax))
            return AutoSizeMax;
        double low = AutoSizeMin, high = AutoSizeMax;
        for (int i = 0; i < 16; ++i) {
            const double middle = 0.5 * (low + high);
            (fits(middle) ? low : high) = middle;
        }
        return std::floor(low * 100) / 100;
    }
    double size = AutoSizeMax;
    if (boxHeight > 0)
        size = std::min(size, innerHeight / boxHeight);
    // The widths at size 1: of the whole line, or of the widest character
    // of a comb.
    options.m_FontSize = 1;
    options.SetTextLineWrapping(false);
    const FontKit::TypeSetter layout(options);
    double needed = 0, room = innerWidth - AutoSizeMargin;
    if (options.m_CombCells > 0) {
        room = (options.m_Box.x2 - options.m_Box.x1) / static_cast<double>(options.m_CombCells) - AutoSizeMargin;
        std::wstring shown;
        for (wchar_t c : options.m_Text)
            if (c != L'\n' && shown.size() < options.m_CombCells)
                shown += c;
        for (wchar_t c : shown) {
            options.m_Text.assign(1, c);
            options.m_CombCells = 0;
            // Named: a range-for over the columns of a temporary would read
            // them after it is gone.
            const FontKit::TypeSetter single(options);
            for (const auto& column : single.GetColumns())
                for (const auto& line : column.Lines)
                    needed = std::max(needed, line.Width);
        }
    } else {
        for (const auto& column : layout.GetColumns())
            for (const auto& line : column.Lines)
                needed = std::max(needed, line.Width);
    }
    if (needed > 0 && room > 0)
        size = std::min(size, std::max(AutoSizeMin, room / needed));
    size = std::floor(size * 100) / 100;
    return size > 0 ? size : AutoSizeMin;
}

} // namespace

std::wstring Text::ShownValue(const std::u16string& value) const
{
    std::wstring text = CEL::ToWStr(value);
    if (GetFieldFlag(FlagPassword))
        for (wchar_t& c : text)
            if (c != L'\n')
                c = PasswordMask;
    return text;
}

void Text::CreateAppStm(Appearance, const std::u16string& value, FormHandle form) const
{
    FieldFallbackFonts fallbacks;
    FillAppStm(value, form, fallbacks);
    // Fonts join the document with a look that is in it.
    if (form.IsIndirect())
        fallbacks.AddTo(*GetCore());
}

void Text::FillAppStm(const std::u16string& value, FormHandle form, FieldFallbackFonts& fallbacks) const
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    Core& core = *GetCore();
    // Filled apart first: a failure leaves `form` as it was.
    FormHandle scratch(new ADP::Stream_XObject_Form());
    Operators operators;
    const AppearanceFrame frame = CreateAppStmFrame(scratch, operators);

    const std::string fontName = GetLookFontName(scratch);
    const boost::shared_ptr<FontKit::BasicFont> font = GetBasicFont(fontName, CEL::ToWStr(value));
    const bool automatic = GetFontSizeRaw() == 0;
    double size = GetFontSize();
    const RawColor color = GetFontColorRaw();
    const bool multiline = GetFieldFlag(FlagMultiline);
    const bool password = GetFieldFlag(FlagPassword);
    // A comb: MaxLen cells on one line, for a plain single-line value.
    const std::size_t maxLen = GetMaxLength();
    const bool comb = GetFieldFlag(FlagComb) && maxLen > 0 && !multiline && !password &&
                      !GetFieldFlag(FlagFileSelect);
    TextQuadding quadding = TextQuadding::Left;
    try {
        quadding = GetTextQuadding();
    } catch (const CEL::Errors&) {
        // A /Q out of range reads as left.
    }

    const std::wstring text = ShownValue(value);
    const double W = frame.Width, H = frame.Height, lw = frame.LineWidth;
    const double boxHeight = FieldFontBoxHeight(*this, fontName, *font);

    FontKit::TypeSetter::Options options;
    options.m_Box = PDL::RectAltU(0, 0, W, H);
    options.m_Padding = {lw, lw, -lw, -lw};
    options.m_Font = font;
    options.m_FontName = fontName;
    options.m_FontSize = size;
    options.m_FontColor = color;
    options.m_Text = text;
    options.SetTextLineWrapping(multiline);
    options.SetTextHorAlignment(static_cast<FontKit::TypeSetter::Options::HorAlignment>(quadding));
    if (comb)
        options.m_CombCells = maxLen;
    fallbacks.Apply(*this, options, scratch);
    if (automatic)
        size = options.m_FontSize = AutomaticSize(options, boxHeight, multiline);
    if (!multiline) {
        const double offset = (H - boxHeight * size - lw) * 0.5;
        options.m_Padding = {lw, lw + offset, -lw, -(lw + offset)};
    }
    FontKit::TypeSetter(options).GenerateOps(operators);
    if (password)
        UseBulletCode(*font, operators);
    scratch->m_Data.Set(GeneratedContent(operators, core));
    CopyGeneratedLook(scratch, form);
}

FormField::FormHandle Text::CreateAppStm(Appearance appearance, const std::u16string& value) const
{
    FormHandle form(new ADP::Stream_XObject_Form());
    FieldFallbackFonts fallbacks;
    FillAppStm(value, form, fallbacks);
    GetCore()->DocumentADP.AddNewObject(form);
    fallbacks.AddTo(*GetCore());
    return form;
}

void Text::CreateAppStms(const std::u16string& value)
{
    Validate();
    Core& core = *GetCore();
    // All three laid out before the widget changes, sharing their fonts.
    FieldFallbackFonts fallbacks;
    FormHandle looks[3];
    for (int i = 0; i < 3; ++i) {
        looks[i] = FormHandle(new ADP::Stream_XObject_Form());
        FillAppStm(value, looks[i], fallbacks);
    }
    fallbacks.AddTo(core);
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
    // A look that shows some characters in a font of their own is laid out
    // again rather than renamed.
    if (ShowsFallbackFonts(form, operators))
        return false;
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
            if (IsTextFillColor(type)) {
                delete *back;
                *back = fill->Clone();
                changed = true;
                break;
            }
            if (EndsTextColorSearch(type)) {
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
    // Never registered, nor its fonts: the document does not change.
    FormHandle form(new ADP::Stream_XObject_Form());
    FieldFallbackFonts fallbacks;
    FillAppStm(value, form, fallbacks);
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
