// Keeping the text after a text object in place: each TJ continues where
// the one before it on its line ended, and each Td or T* moves from the line
// matrix the operators before it built, so a change of an object's widths
// or lines would drag what follows. A pin after the object (a Tm, or a Td
// measured from the object's line) fixes where the following text starts,
// and the next line's Td or T* is compensated so that the lines after it
// keep their places too.
#include "pdl/dal/content/TextObject.h"
#include "pdl/dal/content/TextWalk.h"

#include <cmath>
#include <iterator>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;

bool Finite(const PDL::MatrixUTS2C& m)
{
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.e) && std::isfinite(m.f);
}

} // namespace

TextObject::LinePin TextObject::PlanLinePin(bool absolute) const
{
    CheckLive();
    LinePin pin;
    pin.Compensate = ListEnd();
    const OpIt last = GetTokenLastOpIt();
    const OpIt after = std::next(last);
    if (after == ListEnd())
        PDL_THROW(ERR_PDF_STRUCTURE);
    OpIt lastFollowing = ListEnd();
    bool closed = false;
    for (OpIt p = after; p != ListEnd(); ++p) {
        const OperatorType type = OperatorAt(p).Type;
        if (type == OperatorType::TJ)
            lastFollowing = p;
        if (type == OperatorType::ET || type == OperatorType::Tm) {
            closed = true;
            break;
        }
    }
    if (!closed)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (lastFollowing == ListEnd())
        return pin;
    const OpIt lineLast = GetLineLastOpIt(last);
    const PDL::MatrixUTS2C a = CalcTmRel(GetLineFirstOpIt(last));
    if (lineLast == last) {
        // The next line starts from the object's line matrix: a Tm of that
        // matrix keeps it when the object's own lines change.
        if (absolute && Finite(a)) {
            pin.Insert = true;
            pin.Absolute = true;
            pin.Matrix = a;
        }
        return pin;
    }
    const PDL::MatrixUTS2C b = CalcTmRel(after);
    // A line matrix that cannot be inverted draws nothing that could move.
    const double det = a.a * a.d - a.b * a.c;
    if (det == 0 || !std::isfinite(det) || !Finite(a) || !Finite(b))
        return pin;
    const double dx = b.e - a.e;
    const double dy = b.f - a.f;
    pin.Tx = (dx * a.d - dy * a.c) / det;
    pin.Ty = (dy * a.a - dx * a.b) / det;
    if (!std::isfinite(pin.Tx) || !std::isfinite(pin.Ty))
        return pin;
    pin.Insert = true;
    pin.Absolute = absolute;
    pin.Matrix = b;
    for (OpIt p = after;; ++p) {
        if (OperatorAt(p).Type == OperatorType::TJ)
            pin.Followers.push_back(p);
        if (p == lineLast)
            break;
    }
    if (lineLast == lastFollowing)
        return pin;
    for (OpIt p = lineLast; p != ListEnd(); ++p) {
        const Operator& op = OperatorAt(p);
        if (op.Type == OperatorType::T_star) {
            pin.Compensate = p;
            break;
        }
        if (op.Type == OperatorType::Td) {
            const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
            if (!std::isfinite(td.OffsetX - pin.Tx) || !std::isfinite(td.OffsetY - pin.Ty))
                PDL_THROW(ERR_OUT_OF_RANGE);
            pin.Compensate = p;
            break;
        }
    }
    return pin;
}

void TextObject::ApplyLinePin(const LinePin& pin)
{
    if (!pin.Insert)
        return;
    const OpIt after = std::next(GetTokenLastOpIt());
    if (pin.Absolute)
        m_Content->InsertOperator(after, new ADP::Content::Operator_Tm(pin.Matrix));
    else
        m_Content->InsertOperator(after, new ADP::Content::Operator_Td(pin.Tx, pin.Ty));
    // The following TJs now start a line at the pin: their placement caches
    // move their origin there as well.
    for (const OpIt& follower : pin.Followers) {
        auto& tj = TJAt(follower);
        if (!tj.TMCTMValid)
            continue;
        m_Content->BackupOperator(follower, Content::ContentOperation::Replace);
        DecomposedMatrixUTS2US& cache = TJAt(follower).TMCTM;
        cache.e += pin.Tx * cache.a + pin.Ty * cache.c;
        cache.f += pin.Tx * cache.b + pin.Ty * cache.d;
    }
    if (pin.Compensate == ListEnd())
        return;
    if ((*pin.Compensate)->Type == OperatorType::T_star) {
        m_Content->InsertOperator(pin.Compensate, new ADP::Content::Operator_Td(0 - pin.Tx, 0 - pin.Ty));
    } else {
        const auto& td = static_cast<const ADP::Content::Operator_Td&>(**pin.Compensate);
        m_Content->ReplaceOperator(pin.Compensate,
                                   new ADP::Content::Operator_Td(td.OffsetX - pin.Tx, td.OffsetY - pin.Ty));
    }
}

void TextObject::ExcludeOpFromLinePar(bool absolute) { ApplyLinePin(PlanLinePin(absolute)); }

void TextObject::Delete()
{
    CheckLive();
    const OpIt first = m_TokenOpIt;
    const OpIt last = GetTokenLastOpIt();
    for (OpIt p = first;; ++p) {
        const OperatorType type = OperatorAt(p).Type;
        switch (type) {
        case OperatorType::Null:
        case OperatorType::Tc:
        case OperatorType::Tw:
        case OperatorType::TL:
        case OperatorType::Td:
        case OperatorType::T_star:
        case OperatorType::TJ: break;
        default: PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(type));
        }
        if (p == last)
            break;
    }
    ApplyLinePin(PlanLinePin(last != first));
    for (OpIt p = first;; ++p) {
        const OperatorType type = (*p)->Type;
        if (type == OperatorType::Td || type == OperatorType::T_star || type == OperatorType::TJ)
            m_Content->EraseOperator(p);
        if (p == last)
            break;
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
