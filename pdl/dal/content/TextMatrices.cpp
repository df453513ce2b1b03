// Where text stands: the text line matrix and the text matrix in effect at
// an operator, replayed from the nearest Tm or BT before it; the first and
// last TJ of a text line; and the placement cache of a text object, the line
// matrix at its first TJ times the CTM there.
#include "pdl/dal/content/TextObject.h"

#include <iterator>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/ContentIndex.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;

// T(tx, ty) applied before `m`.
PDL::MatrixUTS2C Translated(const PDL::MatrixUTS2C& m, double tx, double ty)
{
    return PDL::MatrixUTS2C(m.a, m.b, m.c, m.d, m.e + tx * m.a + ty * m.c, m.f + tx * m.b + ty * m.d);
}

bool StartsLine(OperatorType type)
{
    return type == OperatorType::BT || type == OperatorType::Td || type == OperatorType::Tm ||
           type == OperatorType::T_star;
}

// How an operator after the Tm or BT moves the line matrix: TL sets the
// leading, Td and T* move the line.
void StepLine(const Operator& op, PDL::MatrixUTS2C& line, double& leading)
{
    if (op.Type == OperatorType::TL) {
        leading = static_cast<const ADP::Content::Operator_TL&>(op).Leading;
    } else if (op.Type == OperatorType::Td) {
        const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
        line = Translated(line, td.OffsetX, td.OffsetY);
    } else if (op.Type == OperatorType::T_star) {
        line = Translated(line, 0, -leading);
    }
}

// CalcTlmRel at every position, in one pass: each Tm or BT starts the line
// matrix afresh with the leading in effect there, and TL, Td and T* move it
// on. Unknown before the first Tm or BT, and after one whose leading cannot
// be read (the walk fails there). `at` is a position of the index.
const ContentIndex::Line& LineMatrix(const TextObject& text, ContentIndex& index, std::uint32_t at)
{
    if (!index.LineOf.empty())
        return index.Lines[index.LineOf[at]];
    // Filled aside, so that a failure leaves nothing half made.
    std::vector<std::uint32_t> lineOf = ContentIndex::NewPart<std::uint32_t>(index.Nodes.size());
    std::vector<ContentIndex::Line> lines;
    const auto add = [&lines](bool known, const PDL::MatrixUTS2C& matrix) {
        lines.push_back(ContentIndex::Line{known, matrix});
        return static_cast<std::uint32_t>(lines.size() - 1);
    };
    bool known = false;
    PDL::MatrixUTS2C line;
    double leading = 0;
    // The place of the line in effect now, made at its first element.
    std::uint32_t current = ContentIndex::None;
    for (std::size_t k = 0; k < index.Nodes.size(); ++k) {
        // Only the operators that set or move the line are looked at: the
        // others leave it as it is.
        const std::int32_t type = index.Types[k];
        if (type != static_cast<std::int32_t>(OperatorType::Tm) && type != static_cast<std::int32_t>(OperatorType::BT) &&
            type != static_cast<std::int32_t>(OperatorType::TL) && type != static_cast<std::int32_t>(OperatorType::Td) &&
            type != static_cast<std::int32_t>(OperatorType::T_star)) {
            if (current == ContentIndex::None)
                current = add(known, line);
            lineOf[k] = current;
            continue;
        }
        const Token::OpIt& p = index.Nodes[k];
        const Operator& op = OperatorAt(p);
        if (op.Type == OperatorType::Tm || op.Type == OperatorType::BT) {
            line = PDL::MatrixUTS2C();
            if (op.Type == OperatorType::Tm)
                line = static_cast<const ADP::Content::Operator_Tm&>(op).Matrix;
            lineOf[k] = add(true, line);
            try {
                leading = text.GetTl(p);
                known = true;
            } catch (...) {
                known = false;
            }
            current = known ? lineOf[k] : ContentIndex::None;
            continue;
        }
        if (current == ContentIndex::None)
            current = add(known, line);
        lineOf[k] = current;
        if (known) {
            StepLine(op, line, leading);
            // TL sets the leading alone: the line stays.
            if (op.Type != OperatorType::TL)
                current = ContentIndex::None;
        }
    }
    index.LineOf.swap(lineOf);
    index.Lines.swap(lines);
    return index.Lines[index.LineOf[at]];
}

} // namespace

Token::OpIt TextObject::GetTmOpRel(const OpIt& it) const
{
    if (m_Content->OperatorList.empty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    OpIt p = it == ListEnd() ? std::prev(ListEnd()) : it;
    for (;;) {
        const OperatorType type = OperatorAt(p).Type;
        if (type == OperatorType::Tm || type == OperatorType::BT)
            return p;
        if (p == ListBegin())
            PDL_THROW(ERR_PDF_STRUCTURE);
        --p;
    }
}

Token::OpIt TextObject::GetTlmOpRel(const OpIt& it) const
{
    if (m_Content->OperatorList.empty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    OpIt p = it == ListEnd() ? std::prev(ListEnd()) : it;
    for (;;) {
        if (StartsLine(OperatorAt(p).Type))
            return p;
        if (p == ListBegin())
            PDL_THROW(ERR_PDF_STRUCTURE);
        --p;
    }
}

PDL::MatrixUTS2C TextObject::CalcTlmRel(const OpIt& it) const
{
    CheckLive();
    if (ContentIndex* index = ScopedIndex()) {
        std::uint32_t at = 0;
        if (index->Find(it, at)) {
            const ContentIndex::Line& known = LineMatrix(*this, *index, at);
            if (known.Known)
                return known.Matrix;
        }
    }
    const OpIt start = GetTmOpRel(it);
    PDL::MatrixUTS2C line;
    if ((*start)->Type == OperatorType::Tm)
        line = static_cast<const ADP::Content::Operator_Tm&>(**start).Matrix;
    if (start == it)
        return line;
    double leading = GetTl(start);
    for (OpIt p = std::next(start); p != it && p != ListEnd(); ++p)
        StepLine(OperatorAt(p), line, leading);
    return line;
}

PDL::MatrixUTS2C TextObject::CalcTmRel(const OpIt& it) const
{
    CheckLive();
    const OpIt start = GetTmOpRel(it);
    PDL::MatrixUTS2C line;
    if ((*start)->Type == OperatorType::Tm)
        line = static_cast<const ADP::Content::Operator_Tm&>(**start).Matrix;
    if (start == it)
        return line;
    PDL::MatrixUTS2C text = line;
    TextWalk walk = StartWalk(start, false);
    for (OpIt p = std::next(start); p != it && p != ListEnd(); ++p) {
        const Operator& op = OperatorAt(p);
        if (walk.Apply(op))
            continue;
        if (op.Type == OperatorType::Td) {
            const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
            line = Translated(line, td.OffsetX, td.OffsetY);
            text = line;
        } else if (op.Type == OperatorType::T_star) {
            line = Translated(line, 0, -walk.TL);
            text = line;
        } else if (op.Type == OperatorType::TJ) {
            double x = 0, y = 0;
            walk.Show(static_cast<const ADP::Content::Operator_TJ&>(op), x, y);
            text = Translated(text, x, y);
        }
    }
    return text;
}

Token::OpIt TextObject::GetLineFirstOpIt(OpIt it) const
{
    if (m_Content->OperatorList.empty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    OpIt candidate = it;
    if (it == ListEnd())
        --it;
    for (;;) {
        const OperatorType type = OperatorAt(it).Type;
        if (type == OperatorType::TJ)
            candidate = it;
        else if (StartsLine(type))
            return candidate;
        if (it == ListBegin())
            PDL_THROW(ERR_PDF_STRUCTURE);
        --it;
    }
}

Token::OpIt TextObject::GetLineLastOpIt(OpIt it) const
{
    if (it == ListEnd())
        PDL_THROW(ERR_PDF_STRUCTURE);
    const auto ends = [](std::int32_t type) {
        return type == static_cast<std::int32_t>(OperatorType::ET) ||
               type == static_cast<std::int32_t>(OperatorType::Td) ||
               type == static_cast<std::int32_t>(OperatorType::Tm) ||
               type == static_cast<std::int32_t>(OperatorType::T_star);
    };
    const std::int32_t tj = static_cast<std::int32_t>(OperatorType::TJ);
    // The index of a read scope, when one fits the list, gives the same walk
    // over its types without reading the operators. None is made here: the
    // walk covers one line, the index the whole list.
    std::uint32_t at = 0;
    const ContentIndex* index = FittingIndex();
    if (index && index->Find(it, at)) {
        std::uint32_t last = at;
        for (std::size_t k = at; k < index->Types.size(); ++k) {
            if (index->Types[k] == tj)
                last = static_cast<std::uint32_t>(k);
            else if (ends(index->Types[k]))
                return index->Nodes[last];
        }
    } else {
        OpIt candidate = it;
        for (; it != ListEnd(); ++it) {
            const std::int32_t type = static_cast<std::int32_t>(OperatorAt(it).Type);
            if (type == tj)
                candidate = it;
            else if (ends(type))
                return candidate;
        }
    }
    PDL_THROW(ERR_PDF_STRUCTURE);
}

PDL::OffsetUTS TextObject::CalcFirstOpOffset() const
{
    CheckLive();
    const OpIt first = GetLineFirstOpIt(m_TokenOpIt);
    const OpIt last = GetTokenLastOpIt();
    TextWalk walk = StartWalk(first, false);
    double x = 0, y = 0;
    for (OpIt p = first; p != m_TokenOpIt && p != ListEnd(); ++p) {
        const Operator& op = OperatorAt(p);
        if (walk.Apply(op))
            continue;
        if (op.Type == OperatorType::Td || op.Type == OperatorType::T_star)
            PDL_THROW(ERR_INCONSISTENCY);
        if (op.Type == OperatorType::TJ)
            walk.Show(static_cast<const ADP::Content::Operator_TJ&>(op), x, y);
        if (p == last)
            break;
    }
    return PDL::OffsetUTS(x, y);
}

void TextObject::InitTMCTMCache() const
{
    ContentIndex::Placement placement;
    const OpIt first = m_TokenOpIt;
    const OpIt last = GetTokenLastOpIt();
    const PDL::MatrixUTS2C line = CalcTlmRel(first);
    const DecomposedMatrixC2US& cached = GetCTMCacheRef();
    ContentIndex* index = ScopedIndex();
    ContentIndex::Placement* memo = index ? &index->LastPlacement : nullptr;
    if (!memo || !memo->Known || !SameMatrixBits(line, memo->Line) || !SameDecomposedBits(cached, memo->CTM)) {
        DecomposedMatrixC2US ctm = cached;
        ctm.Compose();
        const CEL::Matrix<UnscaledTextSpace, UserSpace> m =
            line * PDL::MatrixC2US(ctm.a, ctm.b, ctm.c, ctm.d, ctm.e, ctm.f);
        DecomposedMatrixUTS2US placed(m.a, m.b, m.c, m.d, m.e, m.f);
        placed.Decompose();
        if (!memo)
            memo = &placement;
        memo->Known = true;
        memo->Line = line;
        memo->CTM = cached;
        memo->Result = placed;
    }
    for (OpIt p = first;; ++p) {
        const Operator& op = OperatorAt(p);
        if (op.Type == OperatorType::TJ) {
            auto& tj = static_cast<ADP::Content::Operator_TJ&>(**p);
            if (!tj.TMCTMValid) {
                tj.TMCTM = memo->Result;
                tj.TMCTMValid = true;
            }
        }
        if (p == last || std::next(p) == ListEnd())
            break;
    }
}

DecomposedMatrixUTS2US& TextObject::GetTMCTMCacheRef()
{
    CheckLive();
    ADP::Content::Operator_TJ& tj = TJAt(m_TokenOpIt);
    // A placement once made is kept up to date by the edits that move it.
    if (!tj.TMCTMValid)
        InitTMCTMCache();
    return tj.TMCTM;
}

const DecomposedMatrixUTS2US& TextObject::GetTMCTMCacheRef() const
{
    return const_cast<TextObject*>(this)->GetTMCTMCacheRef();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
