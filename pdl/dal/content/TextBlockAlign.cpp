// Layout of a text block: its words laid out again along each line between
// the left and right edges of the whole block, its line spacing, and the
// lines as read turned into lines to write.
//
// The alignment measures the block in one walk of its own (glyph boxes from
// the font's bounding box, words split at space codes and at moves of at
// least one word gap), lays each line's words out, and writes each word's
// move as one adjustment in front of it, in a second walk over the same
// operators that finds the same words.
#include "pdl/dal/content/TextBlock.h"

#include <cmath>
#include <iterator>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/TJItems.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;
typedef ADP::Content::Operator_TJ::Item Item;
// The outer index is the line and the inner one the word, both counted from the block's first TJ.
// A line without words keeps an empty inner list, so that line numbers stay the same in the
// measuring and the writing walk.
typedef std::vector<std::vector<PDL::RectAltUTS> > WordBoxes;

// The operators a block may hold.
bool BlockMember(OperatorType type)
{
    switch (type) {
    case OperatorType::Null:
    case OperatorType::Tc:
    case OperatorType::Tw:
    case OperatorType::TL:
    case OperatorType::Td:
    case OperatorType::T_star:
    case OperatorType::TJ: return true;
    default: return false;
    }
}

} // namespace

// What AlignHor measures and WriteLayout writes from. `measured` and `laid` have the same shape,
// so a word's box before and after the layout sits at the same line and word index. The difference
// of the two x1 values is the move the word needs, counted from the line as it stood before any
// adjustment was written.
struct TextBlock::Layout {
    // The block's font, its size and scaling at the first operator.
    FontKit::BasicFont::Ptr font;
    double fs0 = 0;
    double th0 = 1;
    std::string spaceCode;
    // Already multiplied by the size and the horizontal scaling, so it compares directly with Td
    // operands and box widths. It is both the smallest move that ends a word and the space laid
    // between words, except under Justify.
    double gap = 0;
    // Read after Prepare, whose tidying may erase TJ operators. Both walks end at this operator.
    OpIt last;
    WordBoxes measured;
    WordBoxes laid;
};

// Checks first, then tidies, measures, lays out and writes. The write mode is tested before the
// method, so a font that writes vertically returns quietly even with a method outside the four.
void TextBlock::AlignHor(const AlignmentMethod method)
{
    CheckLive();
    Layout layout;
    layout.th0 = GetTh(m_TokenOpIt);
    const Tffs tffs0 = GetTffs(m_TokenOpIt);
    layout.fs0 = tffs0.second;
    layout.font = FontModel(tffs0.first);
    if (!layout.font->IsHorWriteMode())
        return;
    const std::int32_t how = static_cast<std::int32_t>(method);
    if (how < 0 || how > 3)
        PDL_THROW(ERR_INCONSISTENCY, how);

    // The word gap: one space of the block's font, else a share of the size.
    layout.gap = layout.fs0 * m_Core->Options.ToleranceRatio;
    // A space 0.25 wide at size 12 and scaling 1 gives a gap of 0.25 * 12 = 3.
    if (layout.font->GetSpaceCode(layout.spaceCode))
        layout.gap = layout.font->GetWidth(layout.spaceCode) * layout.fs0;
    layout.gap *= layout.th0;
    // Every operator of the block must be one the editing walk knows.
    for (OpIt p = m_TokenOpIt, last = GetTokenLastOpIt();; ++p) {
        const OperatorType type = OperatorAt(p).Type;
        if (!BlockMember(type))
            PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(type));
        if (p == last)
            break;
    }

    Prepare(true);
    layout.last = GetTokenLastOpIt();

    // The measuring walk, from the start of the block's first line.
    const OpIt start = GetLineFirstOpIt(m_TokenOpIt);
    TextWalk walk = StartWalk(start, true);
    PDL::RectAltUTS blockBox;
    layout.measured.emplace_back();
    double lx = 0, ly = 0, x = 0, y = 0;
    // The walk begins before the block when other text shares its first line, so that the pen and
    // the text state are right at the block's first TJ. Until `inside` is set, text only moves the
    // pen and adds no box, word or line. Positions count from the start of that line.
    bool inside = false;
    bool inWord = false;
    const auto newLine = [&] {
        if (inside) {
            layout.measured.emplace_back();
            inWord = false;
        }
    };
    for (OpIt p = start;; ++p) {
        const Operator& op = OperatorAt(p);
        if (!walk.Apply(op)) {
            if (op.Type == OperatorType::Td) {
                const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
                lx += td.OffsetX;
                ly += td.OffsetY;
                x = lx;
                y = ly;
                // A vertical move starts a line. A purely horizontal Td stays on the line and ends
                // the word only when its operand is at least one gap. WriteLayout makes the same
                // test, and the two must stay alike.
                if (td.OffsetY != 0)
                    newLine();
                else if (inside && td.OffsetX >= layout.gap)
                    inWord = false;
            } else if (op.Type == OperatorType::T_star) {
                ly -= walk.TL;
                x = lx;
                y = ly;
                newLine();
            } else if (op.Type == OperatorType::TJ) {
                if (p == m_TokenOpIt)
                    inside = true;
                if (!walk.HasFont())
                    PDL_THROW(ERR_PDF_SYNTAX);
                for (const Item& item : static_cast<const ADP::Content::Operator_TJ&>(op).Items) {
                    if (item.IsAdjustment) {
                        const double a = item.AsAdjTS();
                        // The vertical case matters although the block's own font writes
                        // horizontally, because text before the block on the same line may use
                        // another font.
                        if (walk.Horizontal)
                            x += a * walk.Tfs * walk.Th;
                        else
                            y += a * walk.Tfs;
                        if (a * walk.Tfs * walk.Th >= layout.gap)
                            inWord = false;
                        continue;
                    }
                    const std::string& codes = item.Str;
                    for (std::size_t b = 0; b < codes.size();) {
                        const std::size_t n = NextCodeLength(walk.Model(), codes, b);
                        const std::string code = codes.substr(b, n);
                        const double w = walk.Model().GetWidth(code) * walk.Tfs;
                        if (inside) {
                            const PDL::RectAltUTS box(x + walk.Th * std::fmin(w, 0), y + walk.Rise + walk.YLo,
                                                      x + walk.Th * std::fmax(w, 0), y + walk.Rise + walk.YHi);
                            // Spaces are united into the block's box before the space test, so
                            // they count towards the edges although they belong to no word. A
                            // trailing space on the widest line therefore pushes the right edge
                            // outwards.
                            Unite(blockBox, box);
                            if (!layout.spaceCode.empty() && code == layout.spaceCode) {
                                inWord = false;
                            } else if (!inWord) {
                                layout.measured.back().push_back(box);
                                inWord = true;
                            } else {
                                Unite(layout.measured.back().back(), box);
                            }
                        }
                        // Word spacing applies to the one-byte code 32 alone. A space 3 wide with
                        // Tc 0.5 and Tw 2 advances the pen by 5.5, while its box stays 3 wide,
                        // since boxes leave out both spacings.
                        const double d = w + walk.Tc + (n == 1 && code[0] == ' ' ? walk.Tw : 0);
                        if (walk.Horizontal)
                            x += d * walk.Th;
                        else
                            y += d;
                        b += n;
                    }
                }
            }
        }
        if (p == layout.last)
            break;
    }

    // The layout of every line between the block's edges.
    const double left = blockBox.x1;
    const double right = blockBox.x2;
    layout.laid = layout.measured;
    for (std::vector<PDL::RectAltUTS>& words : layout.laid) {
        if (words.empty())
            continue;
        // Words 30 and 20 wide with a gap of 3, between edges 100 and 200, give total 50 and run
        // 53. Left starts at 100, Right at 147 and Center at 123.5. Justify starts at 100 with a
        // gap of (100 - 50) / 1 = 50, so the second word ends at 200. A single word under Justify
        // stays at the left edge.
        double total = 0;
        for (const PDL::RectAltUTS& word : words)
            total += word.x2 - word.x1;
        const std::size_t n = words.size();
        const double run = total + static_cast<double>(n - 1) * layout.gap;
        double at = left;
        double gap = layout.gap;
        switch (method) {
        case AlignmentMethod::Left: break;
        case AlignmentMethod::Right: at = right - run; break;
        case AlignmentMethod::Center: at = left + ((right - left) - run) * 0.5; break;
        case AlignmentMethod::Justify: gap = n >= 2 ? ((right - left) - total) / static_cast<double>(n - 1) : 0; break;
        }
        for (PDL::RectAltUTS& word : words) {
            const double width = word.x2 - word.x1;
            word.x1 = at;
            word.x2 = at + width;
            at = word.x2 + gap;
        }
    }
    WriteLayout(layout);
}

// Counts lines and words by the rules of the measuring walk: a line per T* and per Td with a
// vertical move, a word after a space code or a move of at least the gap. A change to one walk's
// rules needs the same change in the other, or words would receive the moves of their neighbours.
void TextBlock::WriteLayout(const Layout& layout)
{
    const double scale = layout.fs0 * layout.th0;
    std::size_t line = 0, word = 0;
    // The sum of the moves written since the pen last began at the line start. An adjustment
    // carries along everything after it, so a word needs its own move less this sum. For words
    // measured at 100 and 135 and laid at 147 and 180, the first gets 47 and the second 45 - 47 =
    // -2.
    double shifted = 0;
    bool inWord = false;
    for (OpIt p = m_TokenOpIt;; ++p) {
        const Operator& op = OperatorAt(p);
        switch (op.Type) {
        case OperatorType::Null:
        case OperatorType::Tc:
        case OperatorType::Tw:
        case OperatorType::TL: break;
        case OperatorType::T_star:
            ++line;
            word = 0;
            shifted = 0;
            inWord = false;
            break;
        case OperatorType::Td: {
            const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
            if (td.OffsetY != 0) {
                ++line;
                word = 0;
                inWord = false;
            } else if (td.OffsetX >= layout.gap) {
                inWord = false;
            }
            // The pen starts from the line start again.
            shifted = 0;
            break;
        }
        case OperatorType::TJ:
            for (std::size_t i = 0; i < TJAt(p).Items.size(); ++i) {
                const Item& item = TJAt(p).Items[i];
                if (item.IsAdjustment) {
                    if (item.AsAdjTS() * scale >= layout.gap)
                        inWord = false;
                    continue;
                }
                for (std::size_t b = 0; b < TJAt(p).Items[i].Str.size();) {
                    const std::string& codes = TJAt(p).Items[i].Str;
                    const std::size_t n = NextCodeLength(*layout.font, codes, b);
                    const std::string code = codes.substr(b, n);
                    if (!layout.spaceCode.empty() && code == layout.spaceCode) {
                        inWord = false;
                        b += n;
                        continue;
                    }
                    if (inWord) {
                        b += n;
                        continue;
                    }
                    inWord = true;
                    // A word the measuring walk did not see stays where it is.
                    double s = 0;
                    if (line < layout.measured.size() && word < layout.measured[line].size())
                        s = (layout.laid[line][word].x1 - layout.measured[line][word].x1) - shifted;
                    ++word;
                    // A zero move needs no item, and a scale of 0 gives no finite adjustment.
                    // `shifted` stays unchanged here, so the next word still works out its full
                    // move.
                    if (s == 0 || !std::isfinite(s / scale)) {
                        b += n;
                        continue;
                    }
                    // `item` and `codes` refer into the item list that the inserts below change,
                    // so neither may be read after them. The loops fetch the items and their sizes
                    // afresh for the same reason.
                    RecordTJ(*m_Content, p);
                    ADP::Content::Operator_TJ::ItemList& items = TJAt(p).Items;
                    if (b == 0) {
                        items.insert(items.begin() + i, AdjustmentItem(s / scale));
                        ++i;
                    } else {
                        // Splits the string so that the adjustment lands in front of the word.
                        // With one-byte codes, "ab cd" and a word at byte 3 become "ab ", the
                        // adjustment and "cd", and `i` moves on by 2 to "cd".
                        const Item tail = StringItem(items[i].Str.substr(b));
                        items[i].Str.erase(b);
                        items.insert(items.begin() + i + 1, AdjustmentItem(s / scale));
                        items.insert(items.begin() + i + 2, tail);
                        i += 2;
                    }
                    shifted += s;
                    // In both cases the string at `i` now begins with the word's first code, so
                    // the scan goes on just behind that code.
                    b = n;
                }
            }
            break;
        default: PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(op.Type));
        }
        if (p == layout.last)
            break;
    }
}

void TextBlock::AlignVer(const double spacing)
{
    CheckLive();
    if (!std::isfinite(spacing))
        PDL_THROW(ERR_WRONG_PARAM, spacing);
    if (!BlockFont()->IsHorWriteMode())
        return;
    const double size = GetTfs(m_TokenOpIt);
    const double leading = size * spacing;
    // A finite spacing can still overflow once multiplied by the size, so the product is tested as
    // well, before anything changes.
    if (!std::isfinite(leading))
        PDL_THROW(ERR_WRONG_PARAM, spacing);
    for (OpIt p = m_TokenOpIt, last = GetTokenLastOpIt();; ++p) {
        const OperatorType type = OperatorAt(p).Type;
        if (!BlockMember(type))
            PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(type));
        if (p == last)
            break;
    }

    ExcludeOpFromLinePar(true);
    // The loop below ends at this operator, so the TL inserted behind it for the following text is
    // not erased with the block's own TL operators.
    const OpIt last = GetTokenLastOpIt();
    // The text after the block keeps the leading it had.
    if (NeedsRestore(GSParameter::Leading))
        m_Content->InsertOperator(std::next(last), new ADP::Content::Operator_TL(GetTl(last)));
    // The leading for the text after the block has been read by now. Changing the setter earlier
    // would make that TL repeat the new leading instead of the old one.
    const OpIt setter = GetTlOpIt(m_TokenOpIt);
    if (CanRewrite(setter, GSParameter::Leading))
        m_Content->ReplaceOperator(setter, new ADP::Content::Operator_TL(leading));
    else
        m_Content->InsertOperator(m_TokenOpIt, new ADP::Content::Operator_TL(leading));
    for (OpIt p = m_TokenOpIt;; ++p) {
        const Operator& op = OperatorAt(p);
        if (op.Type == OperatorType::TL) {
            m_Content->EraseOperator(p);
        } else if (op.Type == OperatorType::Td) {
            const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
            // Horizontal moves within a line stay as they are. At size 12 and spacing 1.5 the
            // leading is 18: a Td of (0, -14) becomes T*, and one of (10, -14) becomes (10, -18),
            // which keeps the line's horizontal place.
            if (td.OffsetY != 0) {
                if (td.OffsetX == 0)
                    m_Content->ReplaceOperator(p, new ADP::Content::Operator_T_star());
                else
                    m_Content->ReplaceOperator(p, new ADP::Content::Operator_Td(td.OffsetX, -leading));
            }
        }
        if (p == last)
            break;
    }
}

// Offsets run between the left ends of neighbouring baselines, so they follow the leftmost glyphs
// and not the operands of the Td operators. Baselines starting at (72, 700) and (90, 686) give the
// second line (18, -14). The first line's offset is left as constructed.
TextBlock::NewLines TextBlock::Convert(const OldLines& lines)
{
    NewLines result;
    result.reserve(lines.size());
    for (std::size_t j = 0; j < lines.size(); ++j) {
        NewLine line;
        line.chars = TextObject::Convert(lines[j].chars);
        if (j > 0)
            line.offset = PDL::OffsetOC(lines[j].baseline.x1 - lines[j - 1].baseline.x1,
                                        lines[j].baseline.y1 - lines[j - 1].baseline.y1);
        result.push_back(line);
    }
    return result;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
