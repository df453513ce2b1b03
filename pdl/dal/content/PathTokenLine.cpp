// The line state of a path token: width, cap, join, miter limit and dash
// pattern in effect at its designated operator, read from the operator that
// set them (or a gs dictionary) and changed for the token alone.
#include "pdl/dal/content/Token.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/Resources.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> StateHandle;

// LC and LJ read 1 and 2 as themselves and any other integer as 0.
int StyleOf(std::int64_t value) { return value == 1 || value == 2 ? static_cast<int>(value) : 0; }

} // namespace

PathToken::PathToken(const Type type, Core::Ptr core, Content::Ptr content, const OpIt& it)
    : Token(type, std::move(core), std::move(content), it)
{
}

PathToken::~PathToken() = default;

namespace {

// The dictionary of the gs at `found`: no resources "PDL::ERR_PDF_STRUCTURE",
// then the errors of MapGSNameToGS.
StateHandle StateAt(const Content& content, const Token::OpIt& found)
{
    const Content::ResourcesHandle resources = content.GetResources();
    if (resources.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    // The cast is unchecked. The getters come here only after ruling out the list end and the
    // parameter's own operator, which leaves a gs as the setter.
    return MapGSNameToGS(resources, static_cast<const ADP::Content::Operator_gs&>(**found).ExtGStateName);
}

// The entry of a gs dictionary, which must be there: "PDL::ERR_INCONSISTENCY".
template <class T>
const T& Entry(const ADP::Memory::SwapablePtr<T>& entry)
{
    if (entry.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    // The result refers to the held object and is no copy, so a caller that keeps it, as
    // GetLineDashPattern does, must keep its pin on the dictionary as well.
    return *entry.operator->();
}

} // namespace

// ParamBefore gives the setter, a w or a gs, or the list end when nothing set the width; that
// position goes out through `found`, because the Set methods hand it on to WriteState. With no
// setter the initial value of PDF's graphics state holds. The other getters with `found` follow
// the same steps.
double PathToken::GetLineWidth(OpIt& found) const
{
    CheckLive();
    found = ParamBefore(m_TokenOpIt, GSParameter::LineWidth);
    if (found == ListEnd())
        return 1.0;
    if ((*found)->Type == OperatorType::w)
        return static_cast<const ADP::Content::Operator_w&>(**found).LineWidth;
    const StateHandle state = StateAt(*m_Content, found);
    const ADP::Memory::AutoLockPtr pin(state);
    return Entry(state->LW).GetAsDouble();
}

ADP::Content::Operator_J::LineCapStyle PathToken::GetLineCap(OpIt& found) const
{
    CheckLive();
    found = ParamBefore(m_TokenOpIt, GSParameter::LineCap);
    if (found == ListEnd())
        return ADP::Content::Operator_J::Butt;
    // A style from a J operator is returned as it stands, even outside 0 to 2; only the gs branch
    // below narrows it. GetLineCap without `found` does the range check.
    if ((*found)->Type == OperatorType::J)
        return static_cast<const ADP::Content::Operator_J&>(**found).LineCap;
    const StateHandle state = StateAt(*m_Content, found);
    const ADP::Memory::AutoLockPtr pin(state);
    // An LC of 2 stays 2, while an LC of 5 becomes 0 instead of failing.
    return static_cast<ADP::Content::Operator_J::LineCapStyle>(StyleOf(Entry(state->LC).m_Value));
}

ADP::Content::Operator_j::LineJoinStyle PathToken::GetLineJoin(OpIt& found) const
{
    CheckLive();
    found = ParamBefore(m_TokenOpIt, GSParameter::LineJoin);
    if (found == ListEnd())
        return ADP::Content::Operator_j::Miter;
    if ((*found)->Type == OperatorType::j)
        return static_cast<const ADP::Content::Operator_j&>(**found).LineJoin;
    const StateHandle state = StateAt(*m_Content, found);
    const ADP::Memory::AutoLockPtr pin(state);
    return static_cast<ADP::Content::Operator_j::LineJoinStyle>(StyleOf(Entry(state->LJ).m_Value));
}

double PathToken::GetMiterLimit(OpIt& found) const
{
    CheckLive();
    found = ParamBefore(m_TokenOpIt, GSParameter::MiterLimit);
    if (found == ListEnd())
        return 10.0;
    if ((*found)->Type == OperatorType::M)
        return static_cast<const ADP::Content::Operator_M&>(**found).MiterLimit;
    const StateHandle state = StateAt(*m_Content, found);
    const ADP::Memory::AutoLockPtr pin(state);
    return Entry(state->ML).GetAsDouble();
}

std::pair<std::vector<double>, double> PathToken::GetLineDashPattern(OpIt& found) const
{
    CheckLive();
    found = ParamBefore(m_TokenOpIt, GSParameter::DashPattern);
    // An empty array with phase 0 is PDF's initial pattern, a solid line.
    if (found == ListEnd())
        return std::make_pair(std::vector<double>(), 0.0);
    if ((*found)->Type == OperatorType::d) {
        const ADP::Content::Operator_d& d = static_cast<const ADP::Content::Operator_d&>(**found);
        return std::make_pair(d.DashArray, d.DashPhase);
    }
    const StateHandle state = StateAt(*m_Content, found);
    const ADP::Memory::AutoLockPtr pin(state);
    const ADP::Dictionary_GraphicsStateParameter::DashPattern& entry = Entry(state->D);
    // The D entry is read as a list whose first element pairs the dash array (ObjectA) with the
    // phase (ObjectB). Both are dereferenced below, so either one missing ends here as a syntax
    // error.
    if (entry.empty() || entry.front().ObjectA.IsEmpty() || entry.front().ObjectB.IsEmpty())
        PDL_THROW(ERR_PDF_SYNTAX);
    const auto& array = entry.front().ObjectA;
    const ADP::Memory::AutoLockPtr pinArray(array);
    std::vector<double> dashes;
    // Empty elements are dropped, not read as 0, so an array holding 3, an empty element and 2
    // yields the dashes 3 and 2.
    for (const auto& element : *array.operator->())
        if (!element.IsEmpty())
            dashes.push_back(element->GetAsDouble());
    return std::make_pair(dashes, entry.front().ObjectB->GetAsDouble());
}

double PathToken::GetLineWidth() const
{
    OpIt found;
    return GetLineWidth(found);
}

LineCapStyle PathToken::GetLineCap() const
{
    OpIt found;
    // A J operator can carry a number outside 0 to 2, so a 3 is reported as an error here rather
    // than cast. The cast relies on both enums numbering their styles alike.
    const int value = GetLineCap(found);
    if (value < 0 || value > 2)
        PDL_THROW(ERR_INCONSISTENCY, value);
    return static_cast<LineCapStyle>(value);
}

LineJoinStyle PathToken::GetLineJoin() const
{
    OpIt found;
    const int value = GetLineJoin(found);
    if (value < 0 || value > 2)
        PDL_THROW(ERR_INCONSISTENCY, value);
    return static_cast<LineJoinStyle>(value);
}

double PathToken::GetMiterLimit() const
{
    OpIt found;
    return GetMiterLimit(found);
}

LineDashPattern PathToken::GetLineDashPattern() const
{
    OpIt found;
    const std::pair<std::vector<double>, double> value = GetLineDashPattern(found);
    LineDashPattern pattern;
    pattern.DashArray = value.first;
    pattern.DashPhase = value.second;
    return pattern;
}

// Takes ownership of `value` and `old`. The new value either replaces the operator at `setter` or
// is inserted before the token's first operator; `old` is inserted behind its last one when
// NeedsRestore asks for it, and is freed otherwise. A gs setter never has the type of the new
// operator, so its dictionary is left alone and the insertion is used.
void PathToken::WriteState(GSParameter parameter, const OpIt& setter, Operator* value, Operator* old)
{
    std::unique_ptr<Operator> newOp(value);
    std::unique_ptr<Operator> oldOp(old);
    // Decided in full before the first change: the searches may fail.
    const bool rewrite = setter != ListEnd() && (*setter)->Type == newOp->Type && CanRewrite(setter, parameter);
    const bool restore = NeedsRestore(parameter);
    // Taken before any insertion, so that the old value lands directly behind the token's own last
    // operator.
    const OpIt after = std::next(GetTokenLastOpIt());
    if (rewrite)
        m_Content->ReplaceOperator(setter, newOp.release());
    else
        m_Content->InsertOperator(GetTokenFirstOpIt(), newOp.release());
    if (restore)
        m_Content->InsertOperator(after, oldOp.release());
}

void PathToken::SetLineWidth(const double width)
{
    CheckLive();
    // The order of the two checks decides the error: minus infinity is out of range, while NaN,
    // which compares false with 0, and plus infinity fall through to ERR_WRONG_PARAM. A width of 0
    // is accepted.
    if (width < 0)
        PDL_THROW(ERR_OUT_OF_RANGE);
    if (!std::isfinite(width))
        PDL_THROW(ERR_WRONG_PARAM);
    OpIt found;
    const double old = GetLineWidth(found);
    if (old == width)
        return;
    WriteState(GSParameter::LineWidth, found, new ADP::Content::Operator_w(width), new ADP::Content::Operator_w(old));
}

void PathToken::SetLineCap(const LineCapStyle cap)
{
    CheckLive();
    const int value = static_cast<int>(cap);
    if (value < 0 || value > 2)
        PDL_THROW(ERR_WRONG_PARAM, value);
    OpIt found;
    // The overload with `found` does no range check, so a cap can be set even where the J in
    // effect holds a number such as 7, and that 7 is what `old` restores after the token.
    const ADP::Content::Operator_J::LineCapStyle old = GetLineCap(found);
    if (static_cast<int>(old) == value)
        return;
    WriteState(GSParameter::LineCap, found,
               new ADP::Content::Operator_J(static_cast<ADP::Content::Operator_J::LineCapStyle>(value)),
               new ADP::Content::Operator_J(old));
}

void PathToken::SetLineJoin(const LineJoinStyle join)
{
    CheckLive();
    const int value = static_cast<int>(join);
    if (value < 0 || value > 2)
        PDL_THROW(ERR_WRONG_PARAM, value);
    OpIt found;
    const ADP::Content::Operator_j::LineJoinStyle old = GetLineJoin(found);
    if (static_cast<int>(old) == value)
        return;
    WriteState(GSParameter::LineJoin, found,
               new ADP::Content::Operator_j(static_cast<ADP::Content::Operator_j::LineJoinStyle>(value)),
               new ADP::Content::Operator_j(old));
}

void PathToken::SetMiterLimit(const double limit)
{
    CheckLive();
    if (limit < 0)
        PDL_THROW(ERR_OUT_OF_RANGE);
    if (!std::isfinite(limit))
        PDL_THROW(ERR_WRONG_PARAM);
    OpIt found;
    const double old = GetMiterLimit(found);
    if (old == limit)
        return;
    WriteState(GSParameter::MiterLimit, found, new ADP::Content::Operator_M(limit),
               new ADP::Content::Operator_M(old));
}

void PathToken::SetLineDashPattern(const LineDashPattern& pattern)
{
    CheckLive();
    // Each dash must be above 0 and finite; the negated comparison also catches NaN. An empty
    // array passes and gives a solid line, and the phase below may be negative.
    for (double dash : pattern.DashArray)
        if (!(dash > 0) || !std::isfinite(dash))
            PDL_THROW(ERR_WRONG_PARAM);
    if (!std::isfinite(pattern.DashPhase))
        PDL_THROW(ERR_WRONG_PARAM);
    OpIt found;
    const std::pair<std::vector<double>, double> old = GetLineDashPattern(found);
    // The comparison is element by element: a pattern of {3} and one of {3, 3} draw alike but
    // count as different, so the operators are written.
    if (old.first == pattern.DashArray && old.second == pattern.DashPhase)
        return;
    WriteState(GSParameter::DashPattern, found, new ADP::Content::Operator_d(pattern.DashArray, pattern.DashPhase),
               new ADP::Content::Operator_d(old.first, old.second));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
