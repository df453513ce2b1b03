// A text token: construction over an existing or a new TJ, and reading its
// characters, their boxes and offsets, and its text.
#include "pdl/dal/content/TextToken.h"

#include <cmath>
#include <exception>
#include <iterator>

#include "CEL/TextConversion.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// What one step over a string is shown of the codes left: a code is at most
// kMaxCodeLength bytes.
const std::size_t kCodeLookahead = 16;

// The width of a code, 0 for one the font cannot measure.
double AdvanceOf(const FontKit::BasicFont& font, const std::string& code)
{
    try {
        return font.GetWidth(code);
    } catch (const CEL::Errors&) {
        return 0;
    }
}

using ADP::Content::Operator;
using ADP::Content::OperatorType;

// Spaces that one adjustment may stand for; more says nothing about the text
// and a crafted adjustment must not fill memory.
const double kMaxSpaces = 256;

} // namespace

TextToken::TextToken(Core::Ptr core, Content::Ptr content, const OpIt& it)
    : TextObject(Type::TextToken, std::move(core), std::move(content), it)
{
}

TextToken::TextToken(Core::Ptr core, Content::Ptr content, const OpIt& it, Font::ConstPtr font, const double size,
                     const PDL::MatrixOC2US& matrix)
    : TextObject(Type::TextToken, std::move(core), std::move(content), it, ERR_INCONSISTENCY)
{
    CompleteNew(std::move(font), size, matrix);
}

TextToken::~TextToken() = default;

FontKit::BasicFont::Ptr TextToken::TokenFont() const { return FontModel(GetTf(m_TokenOpIt)); }

std::size_t TextToken::GetCharsNum() const
{
    CheckLive();
    return CountChars(*TokenFont());
}

std::size_t TextToken::CountChars(const FontKit::BasicFont& font) const
{
    std::size_t count = 0;
    for (const ADP::Content::Operator_TJ::Item& item : TJAt(m_TokenOpIt).Items) {
        if (item.IsAdjustment)
            continue;
        const std::string& codes = item.AsStr();
        for (std::size_t pos = 0; pos < codes.size(); pos += NextCodeLength(font, codes, pos))
            ++count;
    }
    return count;
}

void TextToken::WalkLine(OpIt last, const std::function<bool(OpIt)>& wanted, const LineGlyph& glyph) const
{
    CheckLive();
    const OpIt line = GetLineFirstOpIt(m_TokenOpIt);
    TextWalk walk = StartWalk(line, true);
    const TextWalk::GlyphSink sink = [&](const std::string& code, double x, double y, double width) {
        glyph(walk, code, x, y, width, walk.GlyphBox(x, y, width));
    };
    const TextWalk::GlyphSink none;
    double x = 0, y = 0;
    for (OpIt p = line;; ++p) {
        if (!*p)
            PDL_THROW(ERR_INCONSISTENCY);
        const Operator& op = **p;
        if (!walk.Apply(op) && op.Type == OperatorType::TJ)
            walk.Show(static_cast<const ADP::Content::Operator_TJ&>(op), x, y, wanted(p) ? sink : none);
        if (p == last)
            break;
    }
}

void TextToken::WalkLineChars(OpIt last, const std::function<OldChars*(OpIt)>& listOf) const
{
    OldChars* chars = nullptr;
    WalkLine(
        last,
        [&](OpIt p) {
            chars = listOf(p);
            return chars != nullptr;
        },
        [&](const TextWalk& walk, const std::string& code, double x, double y, double width,
            const PDL::RectAltUTS& box) {
            std::u16string text;
            walk.Model().GetU16Code(code, text);
            chars->push_back(OldChar(WideOf(text), code, PDL::RectAltOC(box.x1, box.y1, box.x2, box.y2),
                                     PDL::SegmentOC(x, y + walk.Rise, x + width * walk.Th, y + walk.Rise)));
        });
}

TextObject::OldChars TextToken::GetChars() const
{
    OldChars chars;
    WalkLineChars(m_TokenOpIt, [&](OpIt p) { return p == m_TokenOpIt ? &chars : nullptr; });
    return chars;
}

std::vector<std::pair<Token::OpIt, TextObject::OldChars> > TextToken::GetLineChars() const
{
    CheckLive();
    std::vector<std::pair<OpIt, OldChars> > result;
    WalkLineChars(GetLineLastOpIt(m_TokenOpIt), [&](OpIt p) {
        result.push_back(std::make_pair(p, OldChars()));
        return &result.back().second;
    });
    return result;
}

std::vector<std::pair<Token::OpIt, TextToken::CharBoxes> > TextToken::GetLineCharBoxes() const
{
    CheckLive();
    std::vector<std::pair<OpIt, CharBoxes> > result;
    WalkLine(
        GetLineLastOpIt(m_TokenOpIt),
        [&](OpIt p) {
            result.push_back(std::make_pair(p, CharBoxes()));
            return true;
        },
        [&](const TextWalk&, const std::string&, double, double, double, const PDL::RectAltUTS& box) {
            result.back().second.push_back(PDL::RectAltOC(box.x1, box.y1, box.x2, box.y2));
        });
    return result;
}

TextToken::LineSpan TextToken::GetLineSpan() const
{
    CheckLive();
    LineSpan span;
    // Room for a line of a glyph or a word per TJ at once, rather than
    // growing through every power of two.
    span.TJs.reserve(64);
    try {
        const OpIt first = GetLineFirstOpIt(m_TokenOpIt);
        const OpIt last = GetLineLastOpIt(m_TokenOpIt);
        TextWalk walk = StartWalk(first, true);
        double lo = HUGE_VAL;
        double hi = -HUGE_VAL;
        bool known = true;
        for (OpIt p = first;; ++p) {
            if (!*p)
                return LineSpan();
            const Operator& op = **p;
            if (!walk.Apply(op)) {
                if (op.Type == OperatorType::TJ) {
                    // Along a horizontal line the glyphs stay at y = 0 and
                    // their boxes reach from the rise plus the font's low
                    // to the rise plus its high (TextWalk::GlyphBox).
                    if (walk.HasFont() && walk.Horizontal) {
                        const PDL::RectAltUTS box = walk.GlyphBox(0, 0, 0);
                        lo = std::fmin(lo, box.y1);
                        hi = std::fmax(hi, box.y2);
                    } else {
                        known = false;
                    }
                    span.TJs.push_back(p);
                } else if (op.Type == OperatorType::BT || op.Type == OperatorType::ET) {
                    return LineSpan();
                }
            }
            if (p == last)
                break;
        }
        span.Known = known && std::isfinite(lo) && std::isfinite(hi);
        span.YLo = lo;
        span.YHi = hi;
    } catch (const CEL::Errors&) {
        return LineSpan();
    } catch (const std::exception&) {
        return LineSpan();
    }
    return span;
}

PDL::ObjectContextSpace::Unit TextToken::GetCharOffset(const std::size_t index) const
{
    const OldChars chars = GetChars();
    if (index >= chars.size())
        PDL_THROW(ERR_WRONG_PARAM, index, chars.size());
    if (index == 0)
        return chars[0].box.x1;
    return chars[index].box.x1 - chars[index - 1].box.x2;
}

WordGaps::WordGaps(const FontKit::BasicFont& font, double size, double th, double ratio)
{
    // Many fonts give code 32 a wide or unrelated glyph, and their word gaps
    // are narrower than it: any gap as wide as the tolerance width counts.
    const double tolerance = size * ratio * th;
    m_Space = tolerance;
    std::string code;
    if (font.GetSpaceCode(code))
        m_Space = font.GetWidth(code) * size * th;
    // A space of no width, or of the wrong sign, sets no narrower limit.
    const double least = m_Space * tolerance > 0 && std::fabs(m_Space) < std::fabs(tolerance) ? m_Space : tolerance;
    // Justified lines shrink their word gaps well below the space (TeX lets
    // a Times gap shrink to 0.19 em), while kerning and letter spacing stay
    // within a tenth of an em: a gap wider than half the limit is a word
    // gap, which for the usual space and tolerance widths is the tenth of
    // the size at which pdftotext splits words.
    m_Half = least / 2;
}

std::size_t WordGaps::Spaces(double gap) const
{
    // Gap and widths all scale with the size, so a mirroring negative size
    // gives the same count.
    if (!(gap / m_Half > 1))
        return 0;
    const double spaces = gap / m_Space;
    if (std::isfinite(spaces) && spaces >= 1)
        return static_cast<std::size_t>(std::floor(std::fmin(spaces, kMaxSpaces)));
    return 1;
}

// Spaces go where the text shows a word gap: between two glyphs with text,
// the gap as drawn (the adjustments, the character and word spacing after
// the first, and the advances of glyphs without text between them) is
// judged by WordGaps. Beside a space glyph its spacing does not count, a
// space's own spacing being no second space. Before the first glyph with
// text and after the last only the adjustments count.
std::wstring TextToken::GetText() const
{
    CheckLive();
    const Tffs tffs = GetTffs(m_TokenOpIt);
    double th = GetTh(m_TokenOpIt);
    const FontKit::BasicFont::Ptr font = FontModel(tffs.first);
    const bool horizontal = font->IsHorWriteMode();
    if (!horizontal)
        th = 1;
    // In vertical writing the spacings and advances run against the
    // adjustments: only the adjustments are read there.
    const double tc = horizontal ? GetTc(m_TokenOpIt) * th : 0;
    const double tw = horizontal ? GetTw(m_TokenOpIt) * th : 0;
    const double size = tffs.second;
    const WordGaps gaps(*font, size, th, m_Core->Options.ToleranceRatio);
    std::u16string text;
    std::u16string piece;
    std::string ahead;
    bool shown = false;      // a glyph with text came before
    bool afterSpace = false; // and its text ended in a space
    double spacing = 0;      // the spacing after it
    double adjusted = 0;     // the adjustments since
    double hidden = 0;       // the advances and spacing of glyphs without text since
    bool adjustments = false;
    for (const ADP::Content::Operator_TJ::Item& item : TJAt(m_TokenOpIt).Items) {
        if (item.IsAdjustment) {
            adjusted += item.AsAdjTS() * size * th;
            adjustments = true;
            continue;
        }
        const std::string& codes = item.AsStr();
        for (std::size_t at = 0; at < codes.size();) {
            ahead.assign(codes, at, kCodeLookahead);
            const std::size_t used = std::min(std::max<std::size_t>(font->GetU16Code(ahead, piece), 1), ahead.size());
            const double own = tc + (used == 1 && codes[at] == ' ' ? tw : 0);
            at += used;
            if (piece.empty()) {
                // Drawn, but read as nothing: its advance is part of the gap.
                if (horizontal)
                    hidden += AdvanceOf(*font, ahead.substr(0, used)) * size * th + own;
                continue;
            }
            if (shown) {
                const bool besideSpace = afterSpace || piece[0] == u' ';
                text.append(gaps.Spaces(adjusted + hidden + (besideSpace ? 0 : spacing)), u' ');
            } else if (adjustments) {
                text.append(gaps.Spaces(adjusted), u' ');
            }
            text += piece;
            shown = true;
            afterSpace = piece.back() == u' ';
            spacing = own;
            adjusted = 0;
            hidden = 0;
            adjustments = false;
        }
    }
    if (adjustments)
        text.append(gaps.Spaces(adjusted), u' ');
    return SpellLigatures(WideOf(text));
}

void TextToken::SetText(const std::wstring& text)
{
    CheckLive();
    const std::string codes = TokenFont()->GetCharCodes(CEL::ToU16(text));
    if (codes.empty())
        return;
    ADP::Content::Operator_TJ::Item item;
    item.AsStr() = codes;
    m_Content->ReplaceOperator(m_TokenOpIt, new ADP::Content::Operator_TJ(item));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
