// The common properties of every annotation: rectangle, contents, name,
// modification date, flags, border and colour.
#include <cmath>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_BorderStyle BorderDict;

// A power of two shares no bit with the number one below it, so the mask test passes for exactly
// one set bit. For 4, 4 & 3 is 0 and it passes; for 6, 6 & 5 is 4 and it fails. Zero would pass
// the mask, hence its own test, and 1024 fails on the upper bound.
bool IsSingleFlag(ADP::Dictionary_Annotation::F flag)
{
    return flag != 0 && flag <= 512 && (flag & (flag - 1)) == 0;
}

} // namespace

PDL::RectAltUS Annotation::GetRect() const
{
    return Dict().Rect;
}

// Like the setters below, it returns before MarkModified when the value is already there, so
// setting an equal rectangle neither marks the object changed nor moves its modification date.
// Equality is exact, without a tolerance.
void Annotation::SetRect(const PDL::RectAltUS& rect)
{
    // The stored /Rect, not the rectangle a kind reports with its margin.
    const PDL::RectAltUS current = Dict().Rect;
    if (current.x1 == rect.x1 && current.y1 == rect.y1 && current.x2 == rect.x2 && current.y2 == rect.y2)
        return;
    AnnotHandle handle = m_AnnotDict;
    handle.MarkModified();
    handle->Rect = rect;
    SetModificationDate();
}

std::wstring Annotation::GetContents() const
{
    return CEL::ToWStr(Dict().Contents.m_Value);
}

void Annotation::SetContents(const std::wstring& contents)
{
    Dict();
    const std::u16string text = CEL::ToU16(contents);
    if (text == Dict().Contents.m_Value)
        return;
    AnnotHandle handle = m_AnnotDict;
    handle.MarkModified();
    handle->Contents.m_Value = text;
    SetModificationDate();
}

std::wstring Annotation::GetName() const
{
    return CEL::ToWStr(Dict().NM.m_Value);
}

// Needs a page that has an /Annots array, and throws without one even if the name would not
// change.
void Annotation::SetName(const std::wstring& name)
{
    Dict();
    if (m_PageDict.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (PageHandle(m_PageDict)->Annots.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const std::u16string text = CEL::ToU16(name);
    if (text == Dict().NM.m_Value)
        return; // the annotation's own name
    // Reached only for a name that differs from the stored one, so setting the current name again
    // cannot fail as a duplicate.
    if (!AnnotIsNameUnique(m_PageDict, name))
        PDL_THROW(ERR_WRONG_PARAM);
    AnnotHandle handle = m_AnnotDict;
    handle.MarkModified();
    handle->NM.m_Value = text;
    SetModificationDate();
}

// Fills at most one of the two results: the parsed date if there is one, else the text kept in
// M_String. Both are reset first, so neither carries an old value out when the annotation has no
// date and this throws.
void Annotation::GetModificationDate(Date& date, std::wstring& text) const
{
    date = Date();
    text.clear();
    const ADP::Dictionary_Annotation& dict = Dict();
    if (!dict.M.IsEmpty()) {
        date = Date(dict.M);
        return;
    }
    if (!dict.M_String.IsEmpty()) {
        text = CEL::ToWStr(ADP::Memory::SwapablePtr<ADP::TextString>(dict.M_String)->m_Value);
        return;
    }
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

// The setters here call this last, once a value has really changed. The text form is dropped as
// the date is set, so the two cannot disagree.
void Annotation::SetModificationDate()
{
    Dict();
    AnnotHandle handle = m_AnnotDict;
    handle.MarkModified();
    handle->M_String = ADP::Memory::SwapablePtr<ADP::TextString>();
    handle->M = Date::GetCurrent();
}

ADP::Dictionary_Annotation::F Annotation::GetFlags() const
{
    return Dict().f;
}

// Takes the whole flag word as it is; the single-bit rule applies only to GetFlag and SetFlag.
void Annotation::SetFlags(ADP::Dictionary_Annotation::F flags)
{
    if (Dict().f == flags)
        return;
    AnnotHandle handle = m_AnnotDict;
    handle.MarkModified();
    handle->f = flags;
    SetModificationDate();
}

bool Annotation::GetFlag(ADP::Dictionary_Annotation::F flag) const
{
    Dict();
    if (!IsSingleFlag(flag))
        PDL_THROW(ERR_WRONG_PARAM, flag);
    return (GetFlags() & flag) != 0;
}

void Annotation::SetFlag(ADP::Dictionary_Annotation::F flag, bool on)
{
    Dict();
    if (!IsSingleFlag(flag))
        PDL_THROW(ERR_WRONG_PARAM, flag);
    const ADP::Dictionary_Annotation::F flags = GetFlags();
    // Only the named bit changes: with flags 6, switching 4 off gives 6 & ~4 = 2. Switching on a
    // bit that is already set yields the same word, and SetFlags then returns without a change.
    SetFlags(on ? (flags | flag) : (flags & ~flag));
}

// --- Border ---

namespace {

// Before a change, a shared (indirect) /BS is replaced by a direct copy.
void MakeBorderStylePrivate(ADP::Dictionary_Annotation& dict)
{
    // Other annotations may refer to the same indirect /BS, and writing into it would alter their
    // borders too. Callers test for an empty /BS first and call this before their first write to
    // it.
    if (!dict.BS.IsIndirect())
        return;
    const BorderDict& shared = *ADP::Dictionary_BorderStylePtr(dict.BS).operator->();
    ADP::Dictionary_BorderStylePtr copy(new BorderDict());
    copy->W = shared.W;
    copy->s = shared.s;
    copy->D = shared.D;
    dict.BS = copy;
}

// A legacy border moves into a new direct /BS with the width it had.
void MoveBorderIntoStyle(ADP::Dictionary_Annotation& dict, BorderDict::S style, const std::vector<double>& dash)
{
    ADP::Dictionary_BorderStylePtr style_(new BorderDict());
    // The width must be read before /Border is reset below: {5, 5, 2} ends as W 2 with /Border
    // back at {0, 0, 1}. The corner radii are not carried over.
    style_->W = dict.Border[2];
    style_->s = style;
    style_->D = dash;
    dict.BS = style_;
    dict.Border = {{0, 0, 1.0}};
    dict.Border_Dash.clear();
}

} // namespace

PDL::UserSpace::Unit Annotation::GetBorderHorizontalCornerRadius() const
{
    const ADP::Dictionary_Annotation& dict = Dict();
    // Once a /BS exists it governs the border, and the radii in /Border no longer count.
    return dict.BS.IsEmpty() ? dict.Border[0] : 0;
}

PDL::UserSpace::Unit Annotation::GetBorderVerticalCornerRadius() const
{
    const ADP::Dictionary_Annotation& dict = Dict();
    return dict.BS.IsEmpty() ? dict.Border[1] : 0;
}

namespace {

// Index 0 is the horizontal radius and 1 the vertical. The comparison with the current value comes
// before the /BS test, so with a /BS present, where the current radius reads as 0, setting 0 is
// accepted quietly while setting 4 throws.
void SetRadius(Annotation& annotation, ADP::Dictionary_Annotation& dict, std::size_t index, double radius,
               double current)
{
    if (radius < 0)
        PDL_THROW(ERR_WRONG_PARAM, radius);
    if (radius == current)
        return;
    if (!dict.BS.IsEmpty())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    handle.MarkModified();
    handle->Border[index] = radius;
    annotation.SetModificationDate();
}

} // namespace

void Annotation::SetBorderHorizontalCornerRadius(PDL::UserSpace::Unit radius)
{
    SetRadius(*this, Dict(), 0, radius, GetBorderHorizontalCornerRadius());
}

void Annotation::SetBorderVerticalCornerRadius(PDL::UserSpace::Unit radius)
{
    SetRadius(*this, Dict(), 1, radius, GetBorderVerticalCornerRadius());
}

PDL::UserSpace::Unit Annotation::GetBorderLineWidth() const
{
    const ADP::Dictionary_Annotation& dict = Dict();
    return dict.BS.IsEmpty() ? dict.Border[2] : ADP::Dictionary_BorderStylePtr(dict.BS)->W;
}

// The test is written as !(width >= 0) because every comparison with NaN is false, so width < 0
// would let NaN through.
void Annotation::SetBorderLineWidth(PDL::UserSpace::Unit width)
{
    Dict();
    // NaN and infinity would make every margin and drawing unusable.
    if (!(width >= 0) || !std::isfinite(width))
        PDL_THROW(ERR_WRONG_PARAM, width);
    if (width == GetBorderLineWidth())
        return;
    AnnotHandle handle = m_AnnotDict;
    handle.MarkModified();
    // Written to the same place GetBorderLineWidth reads from, /BS if present and else the third
    // /Border number.
    if (!handle->BS.IsEmpty()) {
        MakeBorderStylePrivate(*handle.operator->());
        handle->BS->W = width;
    } else {
        handle->Border[2] = width;
    }
    SetModificationDate();
}

LineDashPattern Annotation::GetBorderDashPattern() const
{
    const ADP::Dictionary_Annotation& dict = Dict();
    LineDashPattern pattern;
    if (dict.BS.IsEmpty()) {
        pattern.DashArray = dict.Border_Dash;
    } else {
        const ADP::Dictionary_BorderStylePtr style = dict.BS;
        // In a /BS the dash array counts only under the dashed style, so one left beside another
        // style reads as no pattern. A legacy border has no style entry, and its dash array alone
        // makes it dashed.
        if (style->s == BorderDict::S::D)
            pattern.DashArray = style->D;
    }
    return pattern;
}

void Annotation::SetBorderDashPattern(const LineDashPattern& pattern)
{
    Dict();
    // Starts true, so an empty array also ends with it true; the emptiness test below lets that
    // through as "no dashes". {0, 3} is accepted and {0, 0} is rejected.
    bool allZero = true;
    for (const double value : pattern.DashArray) {
        if (value < 0)
            PDL_THROW(ERR_WRONG_PARAM);
        allZero = allZero && value == 0;
    }
    if (!pattern.DashArray.empty() && allZero)
        PDL_THROW(ERR_WRONG_PARAM);
    // Only the array is stored below, in either form of border, so a phase other than 0 would be
    // lost.
    if (pattern.DashPhase != 0)
        PDL_THROW(ERR_WRONG_PARAM, pattern.DashPhase);
    const LineDashPattern current = GetBorderDashPattern();
    if (current.DashArray == pattern.DashArray && current.DashPhase == pattern.DashPhase)
        return;
    AnnotHandle handle = m_AnnotDict;
    handle.MarkModified();
    ADP::Dictionary_Annotation& dict = *handle.operator->();
    if (!dict.BS.IsEmpty()) {
        MakeBorderStylePrivate(dict);
        // The style is set with the array, since GetBorderDashPattern would ignore the dashes
        // under any other style.
        dict.BS->s = BorderDict::S::D;
        dict.BS->D = pattern.DashArray;
    } else if (pattern.DashArray.size() >= 11) {
        // /Border holds at most ten dash values.
        MoveBorderIntoStyle(dict, BorderDict::S::D, pattern.DashArray);
    } else {
        dict.Border_Dash = pattern.DashArray;
    }
    SetModificationDate();
}

Annotation::BorderStyle Annotation::GetBorderStyle() const
{
    const ADP::Dictionary_Annotation& dict = Dict();
    if (!dict.BS.IsEmpty())
        return ADP::Dictionary_BorderStylePtr(dict.BS)->s;
    // Without a /BS only solid and dashed can be told apart, by whether there are dashes.
    return dict.Border_Dash.empty() ? BorderStyle::S : BorderStyle::D;
}

void Annotation::SetBorderStyle(BorderStyle style)
{
    Dict();
    // Asking for dashed on a border already dashed ends here, so a pattern such as {5, 2} is kept
    // whole.
    if (style == GetBorderStyle())
        return;
    AnnotHandle handle = m_AnnotDict;
    handle.MarkModified();
    ADP::Dictionary_Annotation& dict = *handle.operator->();
    // Dashed keeps the first dash value, else takes 3.
    const auto oneDash = [](const std::vector<double>& dash) {
        return std::vector<double>(1, dash.empty() ? 3.0 : dash.front());
    };
    if (!dict.BS.IsEmpty()) {
        MakeBorderStylePrivate(dict);
        dict.BS->s = style;
        // The old array is read before it is replaced: {5, 2} becomes {5}, and an empty one
        // becomes {3}. Any other style clears it.
        dict.BS->D = style == BorderStyle::D ? oneDash(dict.BS->D) : std::vector<double>();
    } else if (style == BorderStyle::S) {
        dict.Border_Dash.clear();
    } else if (style == BorderStyle::D) {
        dict.Border_Dash = oneDash(dict.Border_Dash);
    } else {
        // The remaining styles cannot be expressed by /Border, so the border moves to a /BS,
        // without dashes.
        MoveBorderIntoStyle(dict, style, std::vector<double>());
    }
    SetModificationDate();
}

// --- Colour ---

Annotation::ColorRGB Annotation::GetColor() const
{
    const std::vector<double>& c = Dict().C;
    // One, three or four components are gray, RGB or CMYK. Any other count, including an empty
    // array, reads as no colour.
    if (c.size() == 1 || c.size() == 3 || c.size() == 4)
        return ColorRGB(c);
    ColorRGB none;
    none.none = true;
    return none;
}

void Annotation::SetColor(const ColorRGB& color)
{
    const std::vector<double> components = color.ToArray();
    // Arrays are compared, not shades: a stored gray {0.5} differs from {0.5, 0.5, 0.5} and would
    // be rewritten.
    if (components == Dict().C)
        return;
    AnnotHandle handle = m_AnnotDict;
    handle.MarkModified();
    handle->C = components;
    SetModificationDate();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
