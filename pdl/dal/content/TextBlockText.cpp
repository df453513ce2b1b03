// The text of a text block as a whole and the tidying of its TJ operators
// that every edit runs before and after it changes the block.
#include "pdl/dal/content/TextBlock.h"

#include <iterator>
#include <memory>

#include "CEL/TextConversion.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/TJItems.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::OperatorType;

// Tidies the items of one TJ until nothing changes; true when it changed.
bool TidyItems(Content& content, const Token::OpIt& op)
{
    bool changed = false;
    for (;;) {
        const ADP::Content::Operator_TJ* tj = TJOf(op);
        if (!tj)
            return changed;
        const std::size_t before = tj->Items.size();
        OptimizeOp(content, op);
        tj = TJOf(op);
        // Every change of OptimizeOp takes an item away.
        if (!tj || tj->Items.size() == before)
            return changed;
        changed = true;
    }
}

} // namespace

// --- Shared steps ---

FontKit::BasicFont::Ptr TextBlock::BlockFont() const { return FontModel(GetTf(m_TokenOpIt)); }

std::string TextBlock::Encode(const std::wstring& text) const
{
    return BlockFont()->GetCharCodes(CEL::ToU16(text));
}

std::size_t TextBlock::CheckLine(std::size_t line) const
{
    const std::size_t lines = GetLinesNum();
    if (line >= lines)
        PDL_THROW(ERR_WRONG_PARAM, line, lines - 1, line);
    return lines;
}

void TextBlock::Prepare(bool absolute)
{
    // Tidying moves nothing, so the pin goes first: when it cannot be made
    // the block is left as it was.
    ExcludeOpFromLinePar(absolute);
    OptimizeOps();
}

std::vector<double> TextBlock::StartLeadings(const LineOpIts& lines) const
{
    std::vector<double> leadings;
    leadings.reserve(lines.second.size());
    for (const OpIt& start : lines.second)
        leadings.push_back(GetTl(start));
    return leadings;
}

// --- Whole text ---

std::wstring TextBlock::GetText() const { return LinesText(GlyphProcessor::Unset, GlyphProcessor::Unset); }

std::wstring TextBlock::LinesText(std::size_t firstLine, std::size_t lastLine) const
{
    // The glyphs' text, a line feed between lines, and one space for a gap
    // between two glyphs of a horizontal line that WordGaps counts as a word
    // gap, however it is made: an adjustment, a move of Td, another TJ. One,
    // however wide, so that aligning the lines keeps the text. The block has
    // one font, size and scaling. Gaps need the glyphs' geometry, which
    // needs the font's bounding box: without one the glyphs are only joined.
    struct Collect : GlyphProcessor {
        Collect(const WordGaps* gaps, std::size_t first, std::size_t last)
            : GlyphProcessor(gaps != nullptr, first, last), gaps(gaps)
        {
        }
        bool OnStartLine(const OpIt&, const PDL::OffsetOC&, const CEL::Point<ObjectContextSpace>&) override
        {
            if (started)
                text += L'\n';
            started = true;
            lineStart = text.size();
            return true;
        }
        bool OnGlyph(const OpIt&, std::size_t, std::size_t, const std::string&, const std::wstring& glyph,
                     const PDL::RectAltOC&, const PDL::SegmentOC& baseline) override
        {
            if (gaps && text.size() > lineStart && text.back() != L' ' && (glyph.empty() || glyph[0] != L' ') &&
                gaps->Spaces(baseline.x1 - end) > 0)
                text += L' ';
            text += glyph;
            end = baseline.x2;
            return true;
        }
        const WordGaps* gaps;
        bool started = false;
        std::size_t lineStart = 0;
        double end = 0;
        std::wstring text;
    };
    std::unique_ptr<WordGaps> gaps;
    const Tffs tffs = GetTffs(m_TokenOpIt);
    const FontKit::BasicFont::Ptr font = FontModel(tffs.first);
    bool geometry = font->IsHorWriteMode();
    try {
        RectAltTS box;
        if (geometry)
            font->GetBoundingBox(box);
    } catch (const CEL::Errors&) {
        geometry = false;
    }
    if (geometry)
        gaps.reset(new WordGaps(*font, tffs.second, GetTh(m_TokenOpIt), m_Core->Options.ToleranceRatio));
    Collect collect(gaps.get(), firstLine, lastLine);
    EnumGlyphs(collect);
    return SpellLigatures(std::move(collect.text));
}

void TextBlock::SetText(const std::wstring& text)
{
    CheckLive();
    // Every carriage return and every line feed ends a line.
    std::vector<std::string> codes;
    {
        const FontKit::BasicFont::Ptr font = BlockFont();
        std::size_t from = 0;
        for (std::size_t i = 0;; ++i) {
            if (i == text.size() || text[i] == L'\r' || text[i] == L'\n') {
                codes.push_back(font->GetCharCodes(CEL::ToU16(text.substr(from, i - from))));
                from = i + 1;
            }
            if (i == text.size())
                break;
        }
    }
    const double size = GetTfs(m_TokenOpIt);
    // New lines start afresh from (0, -size): the old line starts go.
    Prepare(true);
    const LineOpIts ops = GetOpIts();
    const std::size_t n = ops.first.size();
    const std::size_t m = codes.size();
    for (std::size_t u = 0; u < m && u < n; ++u) {
        const std::vector<OpIt>& tjs = ops.first[u];
        if (tjs.empty() && (u == 0 || ops.second[u - 1] == ListEnd()))
            PDL_THROW(ERR_INCONSISTENCY, u, u > 0);
        if (u >= 1)
            m_Content->ReplaceOperator(ops.second[u - 1], new ADP::Content::Operator_Td(0, -size));
        if (tjs.empty()) {
            m_Content->InsertOperator(std::next(ops.second[u - 1]),
                                      new ADP::Content::Operator_TJ(StringItem(codes[u])));
            continue;
        }
        RecordTJ(*m_Content, tjs.front());
        TJAt(tjs.front()).Items.assign(1, StringItem(codes[u]));
        for (std::size_t k = 1; k < tjs.size(); ++k)
            m_Content->EraseOperator(tjs[k]);
    }
    if (m > n) {
        const OpIt after = std::next(GetTokenLastOpIt());
        for (std::size_t u = n; u < m; ++u) {
            m_Content->InsertOperator(after, new ADP::Content::Operator_Td(0, -size));
            m_Content->InsertOperator(after, new ADP::Content::Operator_TJ(StringItem(codes[u])));
        }
    }
    for (std::size_t u = m; u < n; ++u) {
        for (const OpIt& tj : ops.first[u])
            m_Content->EraseOperator(tj);
        m_Content->EraseOperator(ops.second[u - 1]);
    }
    OptimizeOps();
}

// --- Tidying ---

void TextBlock::OptimizeOps()
{
    CheckLive();
    const LineOpIts ops = GetOpIts();
    const std::size_t lines = ops.first.size();
    for (std::size_t l = 0; l < lines; ++l) {
        const std::vector<OpIt>& tjs = ops.first[l];
        if (tjs.empty())
            continue;
        const bool lastLine = l + 1 == lines;
        // Operators of the line: its first TJ up to the one after its last.
        const OpIt end = std::next(tjs.back());
        for (bool changed = true; changed;) {
            changed = false;
            for (const OpIt& op : tjs)
                changed = TidyItems(*m_Content, op) || changed;

            OpIt lastLive = ListEnd();
            for (const OpIt& op : tjs)
                if (TJOf(op))
                    lastLive = op;
            for (const OpIt& op : tjs) {
                const ADP::Content::Operator_TJ* tj = TJOf(op);
                if (!tj || !tj->Items.empty() || op == m_TokenOpIt || (lastLine && op == lastLive))
                    continue;
                m_Content->EraseOperator(op);
                changed = true;
            }

            // Neighbours with only erased operators between them become one.
            for (const OpIt& op : tjs) {
                if (!TJOf(op))
                    continue;
                for (;;) {
                    OpIt next = std::next(op);
                    while (next != end && (!*next || (*next)->Type == OperatorType::Null))
                        ++next;
                    if (next == end || !TJOf(next))
                        break;
                    RecordTJ(*m_Content, op);
                    const ADP::Content::Operator_TJ::ItemList moved = TJOf(next)->Items;
                    TJAt(op).Items.insert(TJAt(op).Items.end(), moved.begin(), moved.end());
                    m_Content->EraseOperator(next);
                    changed = true;
                }
            }

            // Adjustments after the last glyph of a line that a line break
            // ends move nothing. A TJ's own trailing adjustment counts only
            // when nothing visible follows it along the pen.
            if (lastLine)
                continue;
            for (std::size_t k = tjs.size(); k-- > 0;) {
                const OpIt& op = tjs[k];
                if (!TJOf(op))
                    continue;
                bool penMatters = false;
                for (OpIt q = std::next(op); q != end; ++q) {
                    if (!*q)
                        PDL_THROW(ERR_INCONSISTENCY);
                    if ((*q)->Type == OperatorType::Td)
                        break;
                    const ADP::Content::Operator_TJ* later = TJOf(q);
                    if (later && !later->Items.empty()) {
                        penMatters = true;
                        break;
                    }
                }
                if (penMatters)
                    continue;
                while (!TJAt(op).Items.empty() && TJAt(op).Items.back().IsAdjustment) {
                    RecordTJ(*m_Content, op);
                    TJAt(op).Items.pop_back();
                    changed = true;
                }
            }
        }
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
