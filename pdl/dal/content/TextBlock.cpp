// A text block: its extent in the operator list, the walk over its glyphs
// line by line, its lines' operators, and the listing of a content's text as
// blocks or tokens.
#include "pdl/dal/content/TextBlock.h"

#include <iterator>

#include "pdl/adp/content/OperatorTable.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/TJItems.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;

typedef TextBlock::GlyphProcessor Processor;

bool KnownType(OperatorType type)
{
    switch (type) {
#define QVT_KNOWN_TYPE(suffix, keyword, code) case OperatorType::suffix:
        QVT_CONTENT_OPERATOR_CLASSES(QVT_KNOWN_TYPE)
#undef QVT_KNOWN_TYPE
    case OperatorType::Null:
    case OperatorType::Undocumented: return true;
    default: return false;
    }
}

} // namespace

// --- The processor ---

Processor::GlyphProcessor(bool needsState_, std::size_t firstLine_, std::size_t lastLine_)
    : needsState(needsState_), firstLine(firstLine_), lastLine(lastLine_)
{
    if (firstLine != Unset && lastLine != Unset && lastLine < firstLine)
        PDL_THROW(ERR_WRONG_PARAM, firstLine, lastLine);
}

Processor::GlyphProcessor(bool needsState_, std::size_t line, std::size_t firstChar_, std::size_t lastChar_)
    : needsState(needsState_), firstLine(line), lastLine(line), firstChar(firstChar_), lastChar(lastChar_)
{
    if (firstChar != Unset && lastChar != Unset && lastChar < firstChar)
        PDL_THROW(ERR_WRONG_PARAM, firstChar, lastChar);
}

// The four hooks accept everything by default. False from any of them ends EnumGlyphs at once,
// without a further OnEndLine or the check in EndBlock.
bool Processor::OnStartLine(const OpIt&, const PDL::OffsetOC&, const CEL::Point<ObjectContextSpace>&)
{
    return true;
}

bool Processor::OnTextOp(const OpIt&) { return true; }

bool Processor::OnGlyph(const OpIt&, std::size_t, std::size_t, const std::string&, const std::wstring&,
                        const PDL::RectAltOC&, const PDL::SegmentOC&)
{
    return true;
}

bool Processor::OnEndLine(const PDL::RectAltTE&, const PDL::MatrixTE2UTS&, const PDL::MatrixUTS2UTS&)
{
    return true;
}

bool Processor::InRange() const
{
    return (firstLine == Unset || curLine >= firstLine) && (lastLine == Unset || curLine <= lastLine);
}

bool Processor::EndLine(const PDL::RectAltTE& cell, const PDL::MatrixTE2UTS& effects,
                        const PDL::MatrixUTS2UTS& pen)
{
    if (InRange()) {
        // An unset curChar (no glyph counted) is above every bound.
        if ((firstChar != Unset && curChar < firstChar) || (lastChar != Unset && curChar > lastChar))
            PDL_THROW(ERR_WRONG_PARAM, firstChar, curChar, lastChar);
        if (!OnEndLine(cell, effects, pen))
            return false;
    }
    return lastLine == Unset || curLine <= lastLine;
}

// Catches a range that begins behind the block: firstLine 3 in a block of three lines ends with
// curLine 2 and throws. A lastLine beyond the end is accepted.
void Processor::EndBlock()
{
    if ((firstLine != Unset && curLine < firstLine) || (lastLine != Unset && curLine > lastLine))
        PDL_THROW(ERR_WRONG_PARAM, firstLine, curLine, lastLine);
}

// --- The block ---

TextBlock::TextBlock(Core::Ptr core, Content::Ptr content, const OpIt& it)
    : TextObject(Type::TextBlock, std::move(core), std::move(content), it)
{
}

TextBlock::TextBlock(Core::Ptr core, Content::Ptr content, const OpIt& it, Font::ConstPtr font, const double size,
                     const PDL::MatrixOC2US& matrix)
    : TextObject(Type::TextBlock, std::move(core), std::move(content), it)
{
    CompleteNew(std::move(font), size, matrix);
}

TextBlock::~TextBlock() = default;

// Scans forward from the first TJ over Null, spacing and moving operators, but only a TJ moves
// `last`. In TJ Td TJ T* Tc ET the result is the second TJ; the trailing T* and Tc stay outside
// the block. Any other known operator, such as a font change, ends the block.
Token::OpIt TextBlock::GetTokenLastOpIt() const
{
    CheckLive();
    OpIt last = m_TokenOpIt;
    for (OpIt p = m_TokenOpIt; p != ListEnd(); ++p) {
        const OperatorType type = OperatorAt(p).Type;
        switch (type) {
        case OperatorType::Null:
        case OperatorType::Tc:
        case OperatorType::Tw:
        case OperatorType::TL:
        case OperatorType::Td:
        case OperatorType::T_star: continue;
        case OperatorType::TJ: last = p; continue;
        default:
            if (!KnownType(type))
                PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(type));
            return last;
        }
    }
    return last;
}

// Runs EnumGlyphs without state, as only positions are needed. `first` gets one list of TJ
// positions per line, `second` the operator that begins each line after the first, so three lines
// give three lists and two operators.
TextBlock::LineOpIts TextBlock::GetOpIts() const
{
    struct Collect : GlyphProcessor {
        Collect() : GlyphProcessor(false) {}
        bool OnStartLine(const OpIt& op, const PDL::OffsetOC&, const CEL::Point<ObjectContextSpace>&) override
        {
            result.first.emplace_back();
            if (result.first.size() >= 2)
                result.second.push_back(op);
            return true;
        }
        bool OnTextOp(const OpIt& op) override
        {
            result.first.back().push_back(op);
            return true;
        }
        LineOpIts result;
    } collect;
    EnumGlyphs(collect);
    return collect.result;
}

// Replays the operators from the start of the first TJ's line to the last TJ, moving a pen and
// calling the processor's hooks. Without needsState the lines and glyphs are found the same way,
// but the pen stays at 0 and boxes and baselines stay default-built.
void TextBlock::EnumGlyphs(GlyphProcessor& proc) const
{
    CheckLive();
    const OpIt first = m_TokenOpIt;
    // The line may begin before the block's first TJ. The operators in between move the pen and
    // the state, so that positions count from the line start, but they are not reported until
    // inBlock is set.
    const OpIt start = GetLineFirstOpIt(first);
    const OpIt stop = std::next(GetTokenLastOpIt());
    const bool state = proc.needsState;
    TextWalk walk(*m_Core, Resources(), state);
    if (state) {
        walk.Tc = GetTc(start);
        walk.Tw = GetTw(start);
        walk.Th = GetTh(start);
        walk.TL = GetTl(start);
        walk.Rise = GetTrise(start);
    }
    {
        // The font is needed even without state, because it decides how many bytes make up one
        // code.
        const Tffs tffs = GetTffs(start);
        walk.SetFont(tffs.first, tffs.second);
    }
    if (!walk.HasFont())
        PDL_THROW(ERR_PDF_SYNTAX);

    // Line start and pen, in the unscaled text space of the first line.
    double lx = 0, ly = 0, x = 0, y = 0;
    const auto cell = [&] { return PDL::RectAltTE(0, walk.YLo, 0, walk.YHi); };
    const auto effects = [&] { return PDL::MatrixTE2UTS(walk.Th, 0, 0, 1, 0, walk.Rise); };
    const auto pen = [&] { return PDL::MatrixUTS2UTS(1, 0, 0, 1, x, y); };

    proc.curLine = 0;
    if (proc.InRange() && !proc.OnStartLine(ListEnd(), PDL::OffsetOC(), CEL::Point<ObjectContextSpace>()))
        return;
    bool inBlock = false;
    for (OpIt p = start; p != stop; ++p) {
        const Operator& op = OperatorAt(p);
        if (p == first)
            inBlock = true;
        const OperatorType type = op.Type;
        if (inBlock) {
            // A Td with no vertical part stays in the line: 10 0 Td only moves the pen, 0 -12 Td
            // starts a new line, as T* always does.
            const bool breaks =
                type == OperatorType::T_star ||
                (type == OperatorType::Td && static_cast<const ADP::Content::Operator_Td&>(op).OffsetY != 0);
            if (breaks) {
                // Called before the operator moves anything, so the matrices still describe the
                // end of the old line.
                if (!proc.EndLine(cell(), effects(), pen()))
                    return;
                PDL::OffsetOC offset;
                CEL::Point<ObjectContextSpace> point;
                if (state) {
                    if (type == OperatorType::Td) {
                        const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
                        offset = PDL::OffsetOC(td.OffsetX, td.OffsetY);
                    } else {
                        // The same step that T* takes below: with the line start at (0, -12) and
                        // TL 14, the point reported is (0, -26).
                        offset = PDL::OffsetOC(0, -walk.TL);
                    }
                    point = CEL::Point<ObjectContextSpace>(lx + offset.dx, ly + offset.dy);
                }
                ++proc.curLine;
                if (proc.InRange() && !proc.OnStartLine(p, offset, point))
                    return;
            } else if (type == OperatorType::TJ) {
                if (proc.InRange() && !proc.OnTextOp(p))
                    return;
            }
        }
        if (walk.Apply(op))
            continue;
        if (type == OperatorType::Td) {
            const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
            if (state) {
                lx += td.OffsetX;
                ly += td.OffsetY;
                x = lx;
                y = ly;
            }
            continue;
        }
        if (type == OperatorType::T_star) {
            if (state) {
                ly -= walk.TL;
                x = lx;
                y = ly;
            }
            continue;
        }
        if (type != OperatorType::TJ)
            continue;
        const bool horizontal = !state || walk.Horizontal;
        // A hook may edit this TJ: its items are read afresh at every step.
        for (std::size_t i = 0;; ++i) {
            const ADP::Content::Operator_TJ* tj = TJOf(p);
            if (!tj || i >= tj->Items.size())
                break;
            if (tj->Items[i].IsAdjustment) {
                if (state) {
                    const double a = tj->Items[i].AsAdjTS();
                    // The adjustment is a fraction of the font size: -0.25 at size 12 and Th 1
                    // moves the pen back by 3. Th scales horizontal moves only.
                    if (horizontal)
                        x += a * walk.Tfs * walk.Th;
                    else
                        y += a * walk.Tfs;
                }
                continue;
            }
            for (std::size_t b = 0;;) {
                tj = TJOf(p);
                if (!tj || i >= tj->Items.size() || tj->Items[i].IsAdjustment || b >= tj->Items[i].Str.size())
                    break;
                const std::string& codes = tj->Items[i].Str;
                const std::size_t length = codes.size();
                const std::size_t n = NextCodeLength(walk.Model(), codes, b);
                const std::string code = codes.substr(b, n);
                const double w = state ? walk.Model().GetWidth(code) * walk.Tfs : 0;
                bool removed = false;
                if (inBlock && proc.InRange()) {
                    ++proc.curChar;
                    if (proc.firstChar != Processor::Unset && proc.curChar < proc.firstChar) {
                        // Not yet reported.
                    } else if (proc.lastChar != Processor::Unset && proc.curChar > proc.lastChar) {
                        // With firstChar 2 and lastChar 4, glyphs 0 and 1 are counted silently, 2
                        // to 4 are reported and glyph 5 ends the walk without OnEndLine.
                        return;
                    } else {
                        std::u16string text;
                        walk.Model().GetU16Code(code, text);
                        PDL::RectAltOC box;
                        PDL::SegmentOC baseline;
                        if (state) {
                            // A negative width extends to the left of the pen: for w -6, x 10 and
                            // Th 1 the box runs from 4 to 10, while the baseline keeps its
                            // direction from 10 to 4.
                            const double x1 = x + walk.Th * (w < 0 ? w : 0);
                            const double x2 = x + walk.Th * (w < 0 ? 0 : w);
                            box = PDL::RectAltOC(x1, y + walk.Rise + walk.YLo, x2, y + walk.Rise + walk.YHi);
                            baseline = PDL::SegmentOC(x, y + walk.Rise, x + walk.Th * w, y + walk.Rise);
                        }
                        if (!proc.OnGlyph(p, i, b, code, WideOf(text), box, baseline))
                            return;
                        tj = TJOf(p);
                        // A shorter string means the hook took the code out and the rest moved up.
                        // If B goes from ABC at b 1, AC remains and C now stands at 1, so b must
                        // not advance; the pen still moves on by the width of B.
                        removed = !tj || i >= tj->Items.size() || tj->Items[i].IsAdjustment ||
                                  tj->Items[i].Str.size() < length;
                    }
                }
                if (state) {
                    // Word spacing applies to the one-byte space only. With w 3, Tc 0.5, Tw 2 and
                    // Th 0.8, a space moves a horizontal pen by 5.5 * 0.8 = 4.4.
                    const double d = w + walk.Tc + (n == 1 && code[0] == ' ' ? walk.Tw : 0);
                    if (horizontal)
                        x += d * walk.Th;
                    else
                        y += d;
                }
                if (!removed)
                    b += n;
            }
        }
    }
    // The last line has no break operator to end it, so it is ended here.
    if (proc.EndLine(cell(), effects(), pen()))
        proc.EndBlock();
}

// --- Listing ---

std::vector<TextObject::Ptr> ListTextObjects(const Core::Ptr& core, const Content::Ptr& content)
{
    std::vector<TextObject::Ptr> objects;
    const bool blocks = core->Options.TextAsBlocks;
    for (Token::OpIt it = content->OperatorList.begin(); it != content->OperatorList.end(); ++it) {
        if (!*it || (*it)->Type != OperatorType::TJ)
            continue;
        if (blocks) {
            const TextBlock::Ptr block(new TextBlock(core, content, it));
            // Jumping to the block's last TJ keeps its TJs from being listed again; the loop's own
            // step then leaves the block. TJ T* TJ gives one block here, or two tokens in the
            // other branch.
            it = block->GetTokenLastOpIt();
            objects.push_back(block);
        } else {
            objects.push_back(TextToken::Ptr(new TextToken(core, content, it)));
        }
    }
    return objects;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
