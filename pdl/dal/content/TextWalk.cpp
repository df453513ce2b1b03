/*
 * Follows the text state through a run of content operators and turns each shown code into an
 * origin and an advance. Callers feed state operators to Apply, which stores spacing, scaling and
 * rise and hands fonts from Tf or gs to SetFont; Show then reads that state and moves the caller's
 * x and y. A font must therefore be in effect before Show runs. GlyphBox turns the origin and
 * width that Show reports into a box, and Unite gathers such boxes. The free functions cut strings
 * into codes and convert mapped text to wide characters.
 */
#include "pdl/dal/content/TextWalk.h"

#include <cmath>
#include <stdexcept>

#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/Resources.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

using ADP::Content::Operator;
using ADP::Content::OperatorType;

namespace {

// The extent of glyphs whose font gives no box, in ems: MuPDF's defaults.
const double kDefaultDescender = -0.2;
const double kDefaultAscender = 0.8;

} // namespace

const ADP::Content::Operator& OperatorAt(const Token::OpIt& it)
{
    if (!*it)
        PDL_THROW(ERR_INCONSISTENCY);
    return **it;
}

// `pos` must lie before the end of `codes`, as in Show's loop. With one byte left, a font that
// asks for two gets a length of 1, so a truncated last code is still walked.
std::size_t NextCodeLength(const FontKit::BasicFont& font, const std::string& codes, std::size_t pos)
{
    const std::size_t left = codes.size() - pos;
    // No code of any font is longer than four bytes.
    const std::size_t n = font.GetCharCodeSize(codes.substr(pos, 4));
    // Zero would leave Show's position where it is and its loop would not end.
    if (n == 0)
        return 1;
    return n < left ? n : left;
}

std::wstring WideOf(const std::u16string& text)
{
    // A text never grows: written in place, then cut to what was written.
    std::wstring wide(text.size(), L'\0');
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The pair 0xD83D 0xDE00 adds 0x10000, 0x3D << 10 = 0xF400 and 0x200, which gives
            // 0x1F600. Two units yield one character, so `out` falls behind `i`.
            wide[out++] = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            wide[out++] = static_cast<wchar_t>(0xFFFD);
        } else {
            wide[out++] = static_cast<wchar_t>(u);
        }
    }
    wide.resize(out);
    return wide;
}

std::wstring SpellLigatures(std::wstring text)
{
    const wchar_t* const kLigatures = L"\uFB00\uFB01\uFB02\uFB03\uFB04\uFB06";
    // Most texts hold none: one pass over the characters says so.
    std::size_t at = 0;
    // The range test also stops at U+FB05, which kLigatures leaves out; the search below passes
    // over it. Without a hit `at` equals the size, the search returns npos and the text comes back
    // unchanged.
    while (at < text.size() && !(text[at] >= 0xFB00 && text[at] <= 0xFB06))
        ++at;
    std::u16string letters;
    while ((at = text.find_first_of(kLigatures, at)) != std::wstring::npos) {
        FontKit::BasicFont::UnicodeSingleToMultiple(static_cast<std::uint16_t>(text[at]), letters);
        text.replace(at, 1, std::wstring(letters.begin(), letters.end()));
        // Resumes behind the inserted letters: a ligature at index 2 replaced by three letters
        // continues at 5.
        at += letters.size();
    }
    return text;
}

TextObject::Tffs FontOfState(const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter>& state)
{
    const ADP::Memory::AutoLockPtr pin(state);
    const auto& entry = state->Font;
    if (entry.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    const ADP::Memory::AutoLockPtr pinEntry(entry);
    const auto& items = *entry.operator->();
    // The test for an empty list comes first because front() may not be called on one.
    if (items.empty() || items.front().ObjectA.IsEmpty() || items.front().ObjectB.IsEmpty())
        throw std::out_of_range("the /Font entry of a graphics state lacks its font or size");
    const ADP::Memory::AutoLockPtr pinSize(items.front().ObjectB);
    return TextObject::Tffs(items.front().ObjectA, items.front().ObjectB->GetAsDouble());
}

TextWalk::TextWalk(Core& core, Content::ResourcesHandle resources, bool extent)
    : m_Core(core), m_Resources(std::move(resources)), m_Extent(extent)
{
}

// Model, direction and extent are reset before anything can throw, so a font that fails to load
// leaves HasFont false rather than the previous model paired with the new size.
void TextWalk::SetFont(const ADP::Dictionary_FontPtr& font, double size)
{
    m_Font = font;
    Tfs = size;
    m_Model.reset();
    Horizontal = true;
    YLo = 0;
    YHi = 0;
    if (font.IsEmpty())
        return;
    m_Model = m_Core.Fonts.CacheFont(font);
    if (!m_Model)
        PDL_THROW(ERR_INCONSISTENCY);
    Horizontal = m_Model->IsHorWriteMode();
    if (m_Extent) {
        RectAltTS box;
        try {
            m_Model->GetBoundingBox(box);
        } catch (const CEL::Errors& errors) {
            // Only a missing box is replaced by the default; every other error passes on. The test
            // for an empty list guards back().
            if (errors.empty() || errors.back().GetCode() != GetErrorCodeString(ERR_OBJ_NOT_SUPPORTED_OPERATION))
                throw;
            // Neither the program nor the file gives a box (a Type 3 box of
            // zeros, a program and a descriptor that say [0 0 0 0]): the
            // glyphs reach from the usual descender to the usual ascender.
            box = RectAltTS(0, kDefaultDescender, 1, kDefaultAscender);
        }
        // A negative size swaps the edges, hence the minimum and maximum: the default box at size
        // -10 gives 2 and -8, stored as YLo -8 and YHi 2.
        YLo = std::fmin(box.y1 * size, box.y2 * size);
        YHi = std::fmax(box.y1 * size, box.y2 * size);
    }
}

// True means the operator belongs to the text state, even when it changed nothing, as with a gs
// that has no /Font.
bool TextWalk::Apply(const Operator& op)
{
    switch (op.Type) {
    case OperatorType::Tc: Tc = static_cast<const ADP::Content::Operator_Tc&>(op).CharSpacing; return true;
    case OperatorType::Tw: Tw = static_cast<const ADP::Content::Operator_Tw&>(op).WordSpacing; return true;
    // Th is a factor with 1 as neutral value, since Show and GlyphBox multiply by it directly.
    case OperatorType::Tz: Th = static_cast<const ADP::Content::Operator_Tz&>(op).HorizontalScaling; return true;
    case OperatorType::TL: TL = static_cast<const ADP::Content::Operator_TL&>(op).Leading; return true;
    case OperatorType::Ts: Rise = static_cast<const ADP::Content::Operator_Ts&>(op).Rise; return true;
    case OperatorType::Tf: {
        const auto& tf = static_cast<const ADP::Content::Operator_Tf&>(op);
        if (m_Resources.IsEmpty())
            PDL_THROW(ERR_MM_GENERAL_FAILURE);
        ADP::Dictionary_FontPtr font;
        {
            const ADP::Memory::AutoLockPtr pin(m_Resources);
            const auto& fonts = m_Resources->Font().Entries;
            const auto found = fonts.find(tf.FontName);
            // Returns before SetFont, which would drop the current model if given an empty font.
            if (found == fonts.end() || found->second.IsEmpty())
                return true;
            font = found->second;
        }
        SetFont(font, tf.FontSize);
        return true;
    }
    case OperatorType::gs: {
        if (m_Resources.IsEmpty())
            PDL_THROW(ERR_INCONSISTENCY);
        const auto state =
            FindGSOfOperator(m_Resources, static_cast<const ADP::Content::Operator_gs&>(op).ExtGStateName);
        if (state.IsEmpty())
            return true;
        // Tested first because FontOfState throws when the entry is absent, while here that just
        // means the font stays.
        bool hasFont = false;
        {
            const ADP::Memory::AutoLockPtr pin(state);
            hasFont = !state->Font.IsEmpty();
        }
        if (hasFont) {
            const TextObject::Tffs tffs = FontOfState(state);
            SetFont(tffs.first, tffs.second);
        }
        return true;
    }
    default: return false;
    }
}

void TextWalk::Show(const ADP::Content::Operator_TJ& tj, double& x, double& y, const GlyphSink& sink)
{
    if (!m_Model)
        PDL_THROW(ERR_PDF_SYNTAX);
    for (const ADP::Content::Operator_TJ::Item& item : tj.Items) {
        if (item.IsAdjustment) {
            const double a = item.AsAdjTS();
            // Tc and Tw play no part in an adjustment, and Th scales horizontal movement only.
            if (Horizontal)
                x += a * Tfs * Th;
            else
                y += a * Tfs;
            continue;
        }
        const std::string& codes = item.AsStr();
        for (std::size_t pos = 0; pos < codes.size();) {
            const std::size_t n = NextCodeLength(*m_Model, codes, pos);
            const std::string code = codes.substr(pos, n);
            const double w = m_Model->GetWidth(code) * Tfs;
            // The sink runs before the advance is added, so x and y are still this glyph's origin.
            // Its width lacks Th, which GlyphBox applies; scaling here would count it twice.
            if (sink)
                sink(code, x, y, w);
            // With Tfs 10, width 0.25, Tc 0.5 and Tw 2, a one-byte space advances 2.5 + 0.5 + 2 =
            // 5, or 4 horizontally at Th 0.8. A two-byte code ending in 32 gets no Tw.
            const double advance = w + Tc + (n == 1 && code[0] == ' ' ? Tw : 0);
            if (Horizontal)
                x += advance * Th;
            else
                y += advance;
            pos += n;
        }
    }
}

// YLo and YHi already include the font size. In a walk built without `extent` SetFont leaves both
// at 0, so the box has no height and Unite ignores it.
PDL::RectAltUTS TextWalk::GlyphBox(double x, double y, double width) const
{
    return PDL::RectAltUTS(x, y + Rise + YLo, x + width * Th, y + Rise + YHi);
}

void Unite(PDL::RectAltUTS& result, const PDL::RectAltUTS& box)
{
    // Negating the whole test makes a box with a NaN coordinate count as empty too, because
    // comparisons with NaN are false.
    const auto empty = [](const PDL::RectAltUTS& r) { return !(r.x1 < r.x2 && r.y1 < r.y2); };
    if (empty(box))
        return;
    if (empty(result)) {
        result = box;
        return;
    }
    result.x1 = std::fmin(result.x1, box.x1);
    result.y1 = std::fmin(result.y1, box.y1);
    result.x2 = std::fmax(result.x2, box.x2);
    result.y2 = std::fmax(result.y2, box.y2);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
