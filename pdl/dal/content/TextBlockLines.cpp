// The lines of a text block: reading them, replacing one line's text,
// moving a line, and inserting and removing lines. A line after the first
// starts at its Td (vertical move other than 0) or T*; that operator's move
// is the line's offset from the line before it. Line starts are kept in
// their shortest form: a move of exactly (0, -leading) is a T*.
#include "pdl/dal/content/TextBlock.h"

#include <cmath>
#include <iterator>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/TJItems.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::OperatorType;

// The empty line's box: as high as the font, this wide.
const double kEmptyLineWidth = 0.001;

bool Finite(const PDL::OffsetOC& offset) { return std::isfinite(offset.dx) && std::isfinite(offset.dy); }

} // namespace

// --- Reading ---

std::wstring TextBlock::GetText(std::size_t line) const { return LinesText(line, line); }

std::size_t TextBlock::GetLinesNum() const
{
    struct Count : GlyphProcessor {
        Count() : GlyphProcessor(false) {}
        bool OnStartLine(const OpIt&, const PDL::OffsetOC&, const CEL::Point<ObjectContextSpace>&) override
        {
            ++lines;
            return true;
        }
        std::size_t lines = 0;
    } count;
    EnumGlyphs(count);
    return count.lines;
}

TextBlock::OldLines TextBlock::GetLines() const
{
    struct Collect : GlyphProcessor {
        Collect() : GlyphProcessor(true) {}
        bool OnStartLine(const OpIt&, const PDL::OffsetOC&, const CEL::Point<ObjectContextSpace>& start) override
        {
            OldLine line;
            line.baseline = PDL::SegmentOC(start.x, start.y, start.x, start.y);
            lines.push_back(line);
            firstGlyph = true;
            return true;
        }
        bool OnGlyph(const OpIt&, std::size_t, std::size_t, const std::string& code, const std::wstring& text,
                     const PDL::RectAltOC& box, const PDL::SegmentOC& baseline) override
        {
            OldLine& line = lines.back();
            line.chars.push_back(OldChar(text, code, box, baseline));
            const auto empty = [](const PDL::RectAltOC& r) { return !(r.x1 < r.x2 && r.y1 < r.y2); };
            if (firstGlyph) {
                line.box = box;
                firstGlyph = false;
            } else if (!empty(box)) {
                if (empty(line.box)) {
                    line.box = box;
                } else {
                    line.box.x1 = std::fmin(line.box.x1, box.x1);
                    line.box.y1 = std::fmin(line.box.y1, box.y1);
                    line.box.x2 = std::fmax(line.box.x2, box.x2);
                    line.box.y2 = std::fmax(line.box.y2, box.y2);
                }
            }
            line.baseline.x1 = std::fmin(line.baseline.x1, baseline.x1);
            line.baseline.x2 = std::fmax(line.baseline.x2, baseline.x2);
            return true;
        }
        bool OnEndLine(const PDL::RectAltTE& cell, const PDL::MatrixTE2UTS& effects,
                       const PDL::MatrixUTS2UTS& pen) override
        {
            OldLine& line = lines.back();
            if (!line.chars.empty())
                return true;
            const double ys[2] = {std::fmin(cell.y1, cell.y2), std::fmax(cell.y1, cell.y2)};
            const double xs[2] = {0, kEmptyLineWidth};
            const auto map = [&](double u, double v) {
                const CEL::Point<TextEffectsSpace> p(u, v);
                return pen.Transform(effects.Transform(p));
            };
            const auto a = map(xs[0], ys[0]);
            PDL::RectAltOC box(a.x, a.y, a.x, a.y);
            for (double u : xs) {
                for (double v : ys) {
                    const auto q = map(u, v);
                    box.x1 = std::fmin(box.x1, q.x);
                    box.y1 = std::fmin(box.y1, q.y);
                    box.x2 = std::fmax(box.x2, q.x);
                    box.y2 = std::fmax(box.y2, q.y);
                }
            }
            line.box = box;
            const auto from = map(0, 0);
            const auto to = map(kEmptyLineWidth, 0);
            line.baseline = PDL::SegmentOC(from.x, from.y, to.x, to.y);
            return true;
        }
        OldLines lines;
        bool firstGlyph = false;
    } collect;
    EnumGlyphs(collect);
    return collect.lines;
}

PDL::OffsetOC TextBlock::GetLineOffset(std::size_t line) const
{
    CheckLive();
    if (line == 0)
        return PDL::OffsetOC();
    struct Find : GlyphProcessor {
        explicit Find(std::size_t line) : GlyphProcessor(true, line, line) {}
        bool OnStartLine(const OpIt&, const PDL::OffsetOC& move, const CEL::Point<ObjectContextSpace>&) override
        {
            offset = move;
            return false;
        }
        PDL::OffsetOC offset;
    } find(line);
    EnumGlyphs(find);
    return find.offset;
}

// --- One line-start operator ---

PDL::OffsetUTS TextBlock::GetOffset(const OpIt& it, PDL::UnscaledTextSpace::Unit leading) const
{
    if (it == ListEnd())
        PDL_THROW(ERR_WRONG_PARAM, true);
    if (!*it)
        PDL_THROW(ERR_INCONSISTENCY);
    const OperatorType type = (*it)->Type;
    if (type == OperatorType::T_star)
        return PDL::OffsetUTS(0, -leading);
    if (type != OperatorType::Td)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(type));
    const auto& td = static_cast<const ADP::Content::Operator_Td&>(**it);
    return PDL::OffsetUTS(td.OffsetX, td.OffsetY);
}

PDL::OffsetUTS TextBlock::SetOffset(const OpIt& it, const PDL::OffsetUTS& offset,
                                    PDL::UnscaledTextSpace::Unit leading)
{
    const PDL::OffsetUTS old = GetOffset(it, leading);
    if (offset.dx == old.dx && offset.dy == old.dy)
        return PDL::OffsetUTS();
    if (offset.dx == 0 && offset.dy == -leading)
        m_Content->ReplaceOperator(it, new ADP::Content::Operator_T_star());
    else
        m_Content->ReplaceOperator(it, new ADP::Content::Operator_Td(offset.dx, offset.dy));
    return PDL::OffsetUTS(offset.dx - old.dx, offset.dy - old.dy);
}

void TextBlock::UpdateOffset(const OpIt& it, const PDL::OffsetUTS& change, PDL::UnscaledTextSpace::Unit leading)
{
    const PDL::OffsetUTS old = GetOffset(it, leading);
    if (change.dx == 0 && change.dy == 0)
        return;
    SetOffset(it, PDL::OffsetUTS(old.dx + change.dx, old.dy + change.dy), leading);
}

// --- Editing lines ---

void TextBlock::SetText(std::size_t line, const std::wstring& text)
{
    CheckLive();
    if (text.find_first_of(L"\r\n") != std::wstring::npos)
        PDL_THROW(ERR_WRONG_PARAM, text);
    CheckLine(line);
    const std::string codes = Encode(text);
    Prepare(false);
    const LineOpIts ops = GetOpIts();
    const std::vector<OpIt>& tjs = ops.first.at(line);
    if (tjs.empty()) {
        // An empty line has lost its TJ to the tidying: it gets a new one.
        m_Content->InsertOperator(std::next(ops.second.at(line - 1)),
                                  new ADP::Content::Operator_TJ(StringItem(codes)));
    } else {
        RecordTJ(*m_Content, tjs.front());
        TJAt(tjs.front()).Items.assign(1, StringItem(codes));
        for (std::size_t k = 1; k < tjs.size(); ++k)
            m_Content->EraseOperator(tjs[k]);
    }
    OptimizeOps();
}

void TextBlock::SetLineOffset(std::size_t line, const PDL::OffsetOC& offset)
{
    CheckLive();
    if (line == 0 || !Finite(offset))
        PDL_THROW(ERR_WRONG_PARAM);
    const std::size_t lines = GetLinesNum();
    if (line >= lines)
        PDL_THROW(ERR_WRONG_PARAM, line, lines);
    Prepare(true);
    const LineOpIts ops = GetOpIts();
    const OpIt start = ops.second.at(line - 1);
    const PDL::OffsetUTS delta = SetOffset(start, PDL::OffsetUTS(offset.dx, offset.dy), GetTl(start));
    if (line < ops.second.size()) {
        const OpIt next = ops.second[line];
        UpdateOffset(next, PDL::OffsetUTS(-delta.dx, -delta.dy), GetTl(next));
    }
    OptimizeOps();
}

void TextBlock::LinesToOps(const NewLines& lines, double fontSize, bool horizontal, double tc, double tw, double th,
                           double tl, bool startFirst, ADP::Content::Operators& ops, PDL::OffsetOC& total) const
{
    for (ADP::Content::Operator* op : ops)
        delete op;
    ops.clear();
    if (lines.empty())
        return;
    total = PDL::OffsetOC();
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const NewLine& line = lines[j];
        if (!Finite(line.offset))
            PDL_THROW(ERR_WRONG_PARAM, line.offset.dx, line.offset.dy);
        if (j >= 1 || startFirst) {
            if (line.offset.dx == 0 && line.offset.dy == -tl) {
                ops.push_back(new ADP::Content::Operator_T_star());
            } else {
                ops.push_back(new ADP::Content::Operator_Td(line.offset.dx, line.offset.dy));
                total.dx += line.offset.dx;
            }
            total.dy += line.offset.dy;
        }
        ADP::Content::Operator_TJ* tj = new ADP::Content::Operator_TJ(StringItem(std::string()));
        ops.push_back(tj);
        tj->Items = CharsToTJItems(line.chars, fontSize, horizontal, tc, tw, th);
    }
}

void TextBlock::AddLines(std::size_t line, const NewLines& lines)
{
    CheckLive();
    if (lines.empty())
        return;
    const std::size_t count = GetLinesNum();
    if (line > count)
        PDL_THROW(ERR_WRONG_PARAM, line, count);
    if (line == 0 && !(lines.front().offset.dx == 0 && lines.front().offset.dy == 0))
        PDL_THROW(ERR_WRONG_PARAM, lines.front().offset.dx, lines.front().offset.dy);

    // The operators are built, and every value checked, before the first change.
    const Tffs tffs = GetTffs(m_TokenOpIt);
    const bool horizontal = FontModel(tffs.first)->IsHorWriteMode();
    LineOpIts ops = GetOpIts();
    OpIt stateAt = m_TokenOpIt;
    if (line == count)
        stateAt = GetTokenLastOpIt();
    else if (line > 0)
        stateAt = ops.second.at(line - 1);
    ADP::Content::Operators built;
    PDL::OffsetOC total;
    LinesToOps(lines, tffs.second, horizontal, GetTc(stateAt), GetTw(stateAt), GetTh(stateAt), GetTl(stateAt),
               line > 0, built, total);
    const double leading = GetTl(stateAt);

    Prepare(true);
    ops = GetOpIts();
    const auto take = [&built] {
        ADP::Content::Operator* op = built.front();
        built.pop_front();
        return op;
    };
    if (line == 0) {
        // The block keeps its first operator's place: the first new line's
        // TJ goes there, and the old first line follows the new lines one
        // font size below the last of them, at its old horizontal place.
        const OpIt first = m_TokenOpIt;
        const OpIt after = std::next(first);
        m_Content->InsertOperator(after, TJAt(first).Clone());
        const OpIt td = m_Content->InsertOperator(std::prev(after), new ADP::Content::Operator_Td(0, -tffs.second));
        m_Content->ReplaceOperator(first, take());
        while (!built.empty())
            m_Content->InsertOperator(td, take());
        UpdateOffset(td, PDL::OffsetUTS(-total.dx, 0), leading);
    } else if (line < count) {
        // Old line `line` now starts from the last new line: it moves down by
        // the new lines and keeps its horizontal place.
        const OpIt start = ops.second.at(line - 1);
        while (!built.empty())
            m_Content->InsertOperator(start, take());
        UpdateOffset(start, PDL::OffsetUTS(-total.dx, 0), GetTl(start));
    } else {
        const OpIt after = std::next(GetTokenLastOpIt());
        while (!built.empty())
            m_Content->InsertOperator(after, take());
    }
    OptimizeOps();
}

void TextBlock::RemoveLines(std::size_t first, std::size_t number)
{
    CheckLive();
    if (number == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    const std::size_t count = GetLinesNum();
    if (first > count || number > count - first)
        PDL_THROW(ERR_WRONG_PARAM, first, number, count);
    Prepare(true);
    const LineOpIts ops = GetOpIts();
    const std::size_t end = first + number;
    for (std::size_t j = first; j < end; ++j) {
        for (const OpIt& tj : ops.first[j]) {
            if (tj == m_TokenOpIt) {
                RecordTJ(*m_Content, tj);
                TJAt(tj).Items.clear();
            } else {
                m_Content->EraseOperator(tj);
            }
        }
    }
    if (end == count) {
        // The last lines go with their line starts; the block ends earlier.
        for (std::size_t j = first > 0 ? first : 1; j < end; ++j)
            m_Content->EraseOperator(ops.second[j - 1]);
        OptimizeOps();
        return;
    }
    // Old line `end` takes the place of line `first`: the line starts of
    // lines first + 1 to end go, and their horizontal moves are made up.
    double correction = 0;
    for (std::size_t j = first + 1; j <= end; ++j) {
        const OpIt start = ops.second[j - 1];
        correction += GetOffset(start, GetTl(start)).dx;
        m_Content->EraseOperator(start);
    }
    if (correction != 0) {
        // From line 1 on, the start of line `first` carries old line `end`;
        // line 0 starts at the block's origin, so the line after it is moved
        // back instead.
        if (first > 0) {
            const OpIt start = ops.second[first - 1];
            UpdateOffset(start, PDL::OffsetUTS(correction, 0), GetTl(start));
        } else if (end + 1 < count) {
            const OpIt start = ops.second[end];
            UpdateOffset(start, PDL::OffsetUTS(correction, 0), GetTl(start));
        }
    }
    OptimizeOps();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
