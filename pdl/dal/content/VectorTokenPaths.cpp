// Subpaths, lines, points and control points of a vector token. Every
// operation walks the run afresh; indexes are checked before the first
// change, and an "re" subpath is rewritten as "m l l l h" before any of its
// lines or points changes.
#include "pdl/dal/content/VectorToken.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;

// A rectangle counts as a begin only: one "re" stands for a whole subpath and adds nothing to a
// list of lines.
bool IsBegin(const Operator& op) { return op.Type == OperatorType::m || op.Type == OperatorType::re; }

// "h" is not a line here although it draws one: it has no operands, so the end of its line has to
// be taken from the begin operator.
bool IsLine(const Operator& op)
{
    return op.Type == OperatorType::l || op.Type == OperatorType::c || op.Type == OperatorType::v ||
           op.Type == OperatorType::y;
}

// These operators draw the closing line of a subpath that is still open, so the walk can count the
// painting operator itself as a line.
bool IsClosingPainting(OperatorType type)
{
    return type == OperatorType::s || type == OperatorType::b || type == OperatorType::b_star;
}

// The open form of a closing painting operator.
Operator* OpenForm(OperatorType type)
{
    if (type == OperatorType::s)
        return new ADP::Content::Operator_S();
    if (type == OperatorType::b)
        return new ADP::Content::Operator_B();
    // Any type other than "s" and "b" ends up here, so the caller must have tested
    // IsClosingPainting first.
    return new ADP::Content::Operator_B_star();
}

// The end point of a line operator.
PDL::PointC EndOf(const Operator& op)
{
    switch (op.Type) {
    case OperatorType::l: {
        const auto& l = static_cast<const ADP::Content::Operator_l&>(op);
        return PDL::PointC(l.X, l.Y);
    }
    case OperatorType::c: {
        const auto& c = static_cast<const ADP::Content::Operator_c&>(op);
        return PDL::PointC(c.X3, c.Y3);
    }
    case OperatorType::v: {
        const auto& v = static_cast<const ADP::Content::Operator_v&>(op);
        return PDL::PointC(v.X3, v.Y3);
    }
    case OperatorType::y: {
        const auto& y = static_cast<const ADP::Content::Operator_y&>(op);
        return PDL::PointC(y.X3, y.Y3);
    }
    case OperatorType::m: {
        const auto& m = static_cast<const ADP::Content::Operator_m&>(op);
        return PDL::PointC(m.X, m.Y);
    }
    // "h", "re" and the painting operators have no single end point. Callers first make sure that
    // they hold a line operator or an "m".
    default:
        return PDL::PointC();
    }
}

// Sets the point of an "m" or the end point of a line operator in place.
void SetEnd(Operator& op, const PDL::PointC& p)
{
    switch (op.Type) {
    case OperatorType::m: {
        auto& m = static_cast<ADP::Content::Operator_m&>(op);
        m.X = p.x;
        m.Y = p.y;
        break;
    }
    case OperatorType::l: {
        auto& l = static_cast<ADP::Content::Operator_l&>(op);
        l.X = p.x;
        l.Y = p.y;
        break;
    }
    case OperatorType::c: {
        auto& c = static_cast<ADP::Content::Operator_c&>(op);
        c.X3 = p.x;
        c.Y3 = p.y;
        break;
    }
    case OperatorType::v: {
        auto& v = static_cast<ADP::Content::Operator_v&>(op);
        v.X3 = p.x;
        v.Y3 = p.y;
        break;
    }
    // The end of a "y" is also its second control point, so both move together; in "c" and "v" the
    // control points stay where they are.
    case OperatorType::y: {
        auto& y = static_cast<ADP::Content::Operator_y&>(op);
        y.X3 = p.x;
        y.Y3 = p.y;
        break;
    }
    default:
        break;
    }
}

Operator* NewM(const PDL::PointC& p) { return new ADP::Content::Operator_m(p.x, p.y); }
Operator* NewL(const PDL::PointC& p) { return new ADP::Content::Operator_l(p.x, p.y); }
Operator* NewC(const PDL::PointC& c1, const PDL::PointC& c2, const PDL::PointC& p)
{
    return new ADP::Content::Operator_c(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
}

// Runs before the first change of an operation, so a refused point leaves the run untouched.
void CheckFinite(const PDL::PointC& p)
{
    if (!IsWritableNumber(p.x) || !IsWritableNumber(p.y))
        PDL_THROW(ERR_WRONG_PARAM, p.x, p.y);
}

} // namespace

// --- The walks ---

std::vector<VectorToken::Subpath> VectorToken::AllSubpaths() const
{
    CheckLive();
    std::vector<Subpath> paths;
    Subpath* open = nullptr;
    // The painting operator is the end of the walk and is looked at separately afterwards.
    for (OpIt it = GetTokenFirstOpIt(); it != m_TokenOpIt; ++it) {
        const Operator& op = **it;
        if (IsBegin(op)) {
            paths.push_back(Subpath());
            // The pointer is taken again after each push_back, because growing the vector may move
            // the subpaths found earlier.
            open = &paths.back();
            open->Begin = it;
            open->Rect = op.Type == OperatorType::re;
            open->Closed = open->Rect;
            // A rectangle is complete at once. With no open subpath, a line operator that follows
            // it without a new "m" is not counted.
            if (open->Rect)
                open = nullptr;
        } else if (open && IsLine(op)) {
            open->Lines.push_back(it);
        } else if (open && op.Type == OperatorType::h) {
            // "h" is counted as the last line and ends the collection: in "0 0 m 9 0 l h 5 5 l"
            // the subpath has two lines, and the final "l" belongs to none.
            open->Lines.push_back(it);
            open->Closed = true;
            open = nullptr;
        }
    }
    // Only a last subpath that is still open gets its closing line from the painting operator. "0
    // 0 m 9 0 l 9 9 l s" has three lines, the third held by "s"; with "h" before the "s" the third
    // is held by "h" and "s" adds none.
    if (open && IsClosingPainting((*m_TokenOpIt)->Type)) {
        open->Lines.push_back(m_TokenOpIt);
        open->Closed = true;
    }
    return paths;
}

VectorToken::Subpath VectorToken::FindSubpath(std::size_t subpath) const
{
    const std::vector<Subpath> paths = AllSubpaths();
    if (subpath >= paths.size())
        PDL_THROW(ERR_OUT_OF_RANGE);
    return paths[subpath];
}

VectorToken::Subpath VectorToken::FindEditableSubpath(std::size_t subpath)
{
    Subpath path = FindSubpath(subpath);
    if (path.Rect) {
        // A copy is passed because the call moves its argument to the new "m".
        OpIt begin = path.Begin;
        ReplaceRectangleWithLines(begin);
        // The old iterators describe the "re", so the subpath is looked up again. Its index still
        // fits, as one begin operator took the place of one, and so does a line index checked
        // earlier: the rectangle counted 4 lines and "l l l h" gives 4.
        path = FindSubpath(subpath);
    }
    return path;
}

PDL::PointC VectorToken::PointOf(const Subpath& path, std::size_t index) const
{
    if (path.Rect) {
        const auto& r = static_cast<const ADP::Content::Operator_re&>(**path.Begin);
        // The corners come in the order in which ReplaceRectangleWithLines writes them, so point
        // indexes mean the same before and after the rewrite. Index 4 wraps round to the first
        // corner.
        switch (index % 4) {
        case 0: return PDL::PointC(r.X, r.Y);
        case 1: return PDL::PointC(r.X + r.Width, r.Y);
        case 2: return PDL::PointC(r.X + r.Width, r.Y + r.Height);
        default: return PDL::PointC(r.X, r.Y + r.Height);
        }
    }
    // Point n is the end of line n - 1, and point 0 is the begin operator's own. A closing
    // operator has no point, so it gives the start: with Lines "l l h", index 3 looks at the "h"
    // and returns the point of the "m".
    if (index == 0 || index > path.Lines.size() || !IsLine(**path.Lines[index - 1]))
        return EndOf(**path.Begin);
    return EndOf(**path.Lines[index - 1]);
}

PDL::PointC VectorToken::LineEndOf(const Subpath& path, std::size_t line) const
{
    // The closing line ends at the start point.
    if (path.Closed && line + 1 == LinesOf(path))
        return PointOf(path, 0);
    return PointOf(path, line + 1);
}

bool VectorToken::ControlPointsOf(const Subpath& path, std::size_t line, PDL::PointC& first,
                                  PDL::PointC& second) const
{
    // The sides of a rectangle are straight, and its Lines is empty, so it must not be indexed.
    if (path.Rect || line >= path.Lines.size())
        return false;
    const Operator& op = **path.Lines[line];
    switch (op.Type) {
    case OperatorType::c: {
        const auto& c = static_cast<const ADP::Content::Operator_c&>(op);
        first = PDL::PointC(c.X1, c.Y1);
        second = PDL::PointC(c.X2, c.Y2);
        return true;
    }
    case OperatorType::v: {
        const auto& v = static_cast<const ADP::Content::Operator_v&>(op);
        // "v" stores no first control point: the curve uses the current point, which is the point
        // where this line begins.
        first = PointOf(path, line);
        second = PDL::PointC(v.X2, v.Y2);
        return true;
    }
    case OperatorType::y: {
        const auto& y = static_cast<const ADP::Content::Operator_y&>(op);
        first = PDL::PointC(y.X1, y.Y1);
        // "y" stores no second control point: it coincides with the end of the curve.
        second = PDL::PointC(y.X3, y.Y3);
        return true;
    }
    default:
        return false;
    }
}

PDL::MatrixC2US VectorToken::CTM() const
{
    // Composed on a local copy, so the matrix cached on the painting operator is not changed by
    // reading it.
    DecomposedMatrixC2US composed = GetCTMCacheRef();
    composed.Compose();
    return PDL::MatrixC2US(composed.a, composed.b, composed.c, composed.d, composed.e, composed.f);
}

PDL::PointC VectorToken::ToContent(const PDL::PointUS& point) const { return CTM().GetInverted().Transform(point); }

PDL::PointUS VectorToken::ToUser(const PDL::PointC& point) const { return CTM().Transform(point); }

PDL::PointC VectorToken::CheckedContent(const PDL::PointUS& point) const
{
    // The mapped point is tested rather than the argument, since the inverse matrix can turn
    // finite coordinates into ones that cannot be written.
    const PDL::PointC p = ToContent(point);
    CheckFinite(p);
    return p;
}

void VectorToken::FindNextPathBeginOperator(OpIt& position) const
{
    CheckLive();
    // Steps before it tests, so a call with `position` on an "m" goes on to the following subpath.
    // With no further begin operator, `position` stops at the painting operator.
    do {
        ++position;
    } while (position != m_TokenOpIt && position != ListEnd() && !IsBegin(**position));
}

void VectorToken::FindPrevPathBeginOperator(OpIt& position) const
{
    CheckLive();
    while (position != ListBegin()) {
        // Also steps first, so a begin operator at `position` itself is not the answer.
        --position;
        if (IsBegin(**position))
            return;
    }
}

void VectorToken::ReplaceRectangleWithLines(ADP::Content::Operators::iterator& position)
{
    CheckLive();
    if (position == ListEnd() || (*position)->Type != OperatorType::re)
        PDL_THROW(ERR_OUT_OF_RANGE);
    const auto& r = static_cast<const ADP::Content::Operator_re&>(**position);
    // The operands are copied out because `r` refers to the operator that is replaced below.
    const double x = r.X, y = r.Y, w = r.Width, h = r.Height;
    // Each insertion goes right before the "re", so the calls stand in drawing order, and the "re"
    // itself turns into the closing "h". "10 20 30 40 re" becomes "10 20 m 40 20 l 40 60 l 10 60 l
    // h".
    const OpIt m = m_Content->InsertOperator(position, NewM(PDL::PointC(x, y)));
    m_Content->InsertOperator(position, NewL(PDL::PointC(x + w, y)));
    m_Content->InsertOperator(position, NewL(PDL::PointC(x + w, y + h)));
    m_Content->InsertOperator(position, NewL(PDL::PointC(x, y + h)));
    m_Content->ReplaceOperator(position, new ADP::Content::Operator_h());
    position = m;
}

Token::OpIt VectorToken::EndPosition() const
{
    OpIt it = m_TokenOpIt;
    while (it != ListBegin()) {
        --it;
        const OperatorType type = (*it)->Type;
        // Erased operators may lie between the clipping and the painting operator and must not
        // hide the clipping one.
        if (type == OperatorType::Null)
            continue;
        if (type == OperatorType::W || type == OperatorType::W_star)
            return it;
        // Any other operator right before the painting one means that there is no clipping
        // operator, and the path ends at the painting operator.
        break;
    }
    return m_TokenOpIt;
}

void VectorToken::OpenPainting()
{
    const OperatorType type = (*m_TokenOpIt)->Type;
    if (IsClosingPainting(type))
        m_Content->ReplaceOperator(m_TokenOpIt, OpenForm(type));
}

void VectorToken::OpenClosingLine(const Subpath& path, const PDL::PointC& start)
{
    // For a closed subpath the last entry is either its "h" or the painting operator, never a line
    // operator. The caller must have checked Closed.
    const OpIt closing = path.Lines.back();
    if ((*closing)->Type == OperatorType::h) {
        m_Content->ReplaceOperator(closing, NewL(start));
    } else {
        // The painting operator cannot become the line, as the path still has to be painted. The
        // line is inserted as an operator of its own, and the painting operator then stops
        // closing, or a second closing segment would be drawn. `path` is out of date afterwards:
        // its last entry still refers to the painting operator.
        m_Content->InsertOperator(EndPosition(), NewL(start));
        OpenPainting();
    }
}

// --- Subpaths and lines ---

std::size_t VectorToken::GetSubpathsNum() const { return AllSubpaths().size(); }

void VectorToken::AddSubpath(const PDL::PointUS& point)
{
    CheckLive();
    const PDL::PointC p = CheckedContent(point);
    // Inserting before the first operator of the run shifts the index of each existing subpath up
    // by one.
    m_Content->InsertOperator(GetTokenFirstOpIt(), NewM(p));
}

void VectorToken::DeleteSubpath(const std::size_t subpath)
{
    CheckLive();
    const std::vector<Subpath> paths = AllSubpaths();
    if (subpath >= paths.size() || paths.size() < 2)
        PDL_THROW(ERR_OUT_OF_RANGE);
    const Subpath& path = paths[subpath];
    if (path.Rect) {
        m_Content->EraseOperator(path.Begin);
        return;
    }
    m_Content->EraseOperator(path.Begin);
    // Walks the operators rather than Lines, so that lines left after an "h" go as well. A
    // clipping operator is no construction operator and stays. The loop steps on from the operator
    // just erased, so it relies on EraseOperator keeping the iterator valid.
    for (OpIt it = std::next(path.Begin); it != m_TokenOpIt && !IsBegin(**it); ++it)
        if ((*it)->IsPathConstructionOperator())
            m_Content->EraseOperator(it);
}

void VectorToken::CloseSubpath(const std::size_t subpath)
{
    CheckLive();
    const Subpath path = FindSubpath(subpath);
    if (path.Rect)
        return;
    // Runs until something decides: the next begin operator, the painting operator or an existing
    // "h".
    for (OpIt it = std::next(path.Begin);; ++it) {
        const OperatorType type = (*it)->Type;
        if (it != m_TokenOpIt && IsBegin(**it)) {
            m_Content->InsertOperator(it, new ADP::Content::Operator_h());
            return;
        }
        if (it == m_TokenOpIt) {
            // "n" has no closing form, so an "h" is written, ahead of a clipping operator if there
            // is one. "S", "B" and "B*" are exchanged for the forms that close.
            if (type == OperatorType::n)
                m_Content->InsertOperator(EndPosition(), new ADP::Content::Operator_h());
            else if (type == OperatorType::S)
                m_Content->ReplaceOperator(it, new ADP::Content::Operator_s());
            else if (type == OperatorType::B)
                m_Content->ReplaceOperator(it, new ADP::Content::Operator_b());
            else if (type == OperatorType::B_star)
                m_Content->ReplaceOperator(it, new ADP::Content::Operator_b_star());
            return;
        }
        // Already closed; a second "h" would only repeat the closing.
        if (type == OperatorType::h)
            return;
    }
}

bool VectorToken::IsSubpathClosed(const std::size_t subpath) const { return FindSubpath(subpath).Closed; }

std::size_t VectorToken::GetLinesNum(const std::size_t subpath) const { return LinesOf(FindSubpath(subpath)); }

void VectorToken::DeleteLine(const std::size_t subpath, const std::size_t line)
{
    CheckLive();
    // The index is checked on the subpath as it stands, so a refused call does not rewrite a
    // rectangle.
    if (line >= LinesOf(FindSubpath(subpath)))
        PDL_THROW(ERR_OUT_OF_RANGE);
    Subpath path = FindEditableSubpath(subpath);
    const std::size_t lines = LinesOf(path);
    const PDL::PointC start = PointOf(path, 0);
    if (line == 0) {
        if (path.Closed) {
            OpenClosingLine(path, start);
            // Looked up again because the closing entry has changed; for "0 0 m s" the inserted
            // "l" is now the first line.
            path = FindSubpath(subpath);
        }
        if (path.Lines.empty() || !IsLine(**path.Lines[0]))
            return;
        const PDL::PointC next = EndOf(**path.Lines[0]);
        m_Content->BackupOperator(path.Begin, Content::ContentOperation::Replace);
        SetEnd(**path.Begin, next);
        m_Content->EraseOperator(path.Lines[0]);
    } else if (line + 1 == lines) {
        const OpIt last = path.Lines.back();
        if (!path.Closed) {
            if (IsLine(**last))
                m_Content->EraseOperator(last);
        } else if ((*last)->Type == OperatorType::h) {
            m_Content->EraseOperator(last);
        } else {
            // The closing line exists only through the painting operator, so taking the open form
            // of that operator deletes it.
            OpenPainting();
        }
    } else {
        if (path.Closed)
            OpenClosingLine(path, start);
        const OpIt carrier = path.Lines[line];
        m_Content->ReplaceOperator(carrier, NewM(EndOf(**carrier)));
    }
}

PDL::PointC VectorToken::GetLineBeginC(const std::size_t subpath, const std::size_t line) const
{
    const Subpath path = FindSubpath(subpath);
    if (line >= LinesOf(path))
        PDL_THROW(ERR_OUT_OF_RANGE);
    // Line n begins at point n, for the closing line as well.
    return PointOf(path, line);
}

PDL::PointC VectorToken::GetLineEndC(const std::size_t subpath, const std::size_t line) const
{
    const Subpath path = FindSubpath(subpath);
    if (line >= LinesOf(path))
        PDL_THROW(ERR_OUT_OF_RANGE);
    return LineEndOf(path, line);
}

PDL::PointUS VectorToken::GetLineBegin(const std::size_t subpath, const std::size_t line) const
{
    CheckLive();
    const PDL::MatrixC2US ctm = CTM();
    return ctm.Transform(GetLineBeginC(subpath, line));
}

PDL::PointUS VectorToken::GetLineEnd(const std::size_t subpath, const std::size_t line) const
{
    CheckLive();
    const PDL::MatrixC2US ctm = CTM();
    return ctm.Transform(GetLineEndC(subpath, line));
}

void VectorToken::SetLineBegin(const std::size_t subpath, const std::size_t line, const PDL::PointUS& point)
{
    CheckLive();
    const PDL::PointC p = CheckedContent(point);
    if (line >= LinesOf(FindSubpath(subpath)))
        PDL_THROW(ERR_OUT_OF_RANGE);
    const Subpath path = FindEditableSubpath(subpath);
    const std::size_t lines = LinesOf(path);
    const PDL::PointC start = PointOf(path, 0);
    if (line == 0) {
        if (path.Closed)
            OpenClosingLine(path, start);
        m_Content->BackupOperator(path.Begin, Content::ContentOperation::Replace);
        SetEnd(**path.Begin, p);
    } else if (line + 1 == lines) {
        const OpIt last = path.Lines.back();
        if (path.Closed) {
            if ((*last)->Type == OperatorType::h) {
                // The new "m" starts a subpath of its own, so "h" would close to `p`; it is
                // replaced by a line to the old start.
                m_Content->InsertOperator(last, NewM(p));
                m_Content->ReplaceOperator(last, NewL(start));
            } else {
                OpenPainting();
                // Both operators go in before the same position, so the "m" has to be inserted
                // first to stand before its "l".
                m_Content->InsertOperator(EndPosition(), NewM(p));
                m_Content->InsertOperator(EndPosition(), NewL(start));
            }
        } else if (IsLine(**last)) {
            m_Content->InsertOperator(last, NewM(p));
        }
    } else {
        if (path.Closed)
            OpenClosingLine(path, start);
        // The line before keeps its end, and this one now starts at `p` in a new subpath.
        m_Content->InsertOperator(path.Lines[line], NewM(p));
    }
}

void VectorToken::SetLineEnd(const std::size_t subpath, const std::size_t line, const PDL::PointUS& point)
{
    CheckLive();
    const PDL::PointC p = CheckedContent(point);
    if (line >= LinesOf(FindSubpath(subpath)))
        PDL_THROW(ERR_OUT_OF_RANGE);
    const Subpath path = FindEditableSubpath(subpath);
    const std::size_t lines = LinesOf(path);
    if (line + 1 == lines) {
        const OpIt last = path.Lines.back();
        if (!path.Closed) {
            if (IsLine(**last)) {
                m_Content->BackupOperator(last, Content::ContentOperation::Replace);
                SetEnd(**last, p);
            }
        } else if ((*last)->Type == OperatorType::h) {
            // With its end away from the start the line no longer closes anything, so it becomes
            // an ordinary "l" and the subpath is open.
            m_Content->ReplaceOperator(last, NewL(p));
        } else {
            OpenPainting();
            m_Content->InsertOperator(EndPosition(), NewL(p));
        }
        return;
    }
    if (path.Closed)
        OpenClosingLine(path, PointOf(path, 0));
    const OpIt carrier = path.Lines[line];
    // Read before SetEnd overwrites it: the following line must still begin at the old end.
    const PDL::PointC end = EndOf(**carrier);
    m_Content->BackupOperator(carrier, Content::ContentOperation::Replace);
    SetEnd(**carrier, p);
    m_Content->InsertOperator(std::next(carrier), NewM(end));
}

// --- Points and control points ---

namespace {

// A point index must name a point: at most the line count, and below it
// for a closed subpath.
void CheckPointIndex(std::size_t index, std::size_t lines, bool closed)
{
    // With 3 lines an open subpath has points 0 to 3. A closed one has 0 to 2, because its last
    // line ends at point 0 again.
    if (index > lines || (closed && index == lines))
        PDL_THROW(ERR_OUT_OF_RANGE);
}

} // namespace

std::size_t VectorToken::GetPointsNum(const std::size_t subpath) const
{
    const Subpath path = FindSubpath(subpath);
    // An "m" without lines still counts as one point.
    return path.Closed ? LinesOf(path) : LinesOf(path) + 1;
}

PDL::PointC VectorToken::GetPointC(const std::size_t subpath, const std::size_t point) const
{
    const Subpath path = FindSubpath(subpath);
    CheckPointIndex(point, LinesOf(path), path.Closed);
    return PointOf(path, point);
}

PDL::PointUS VectorToken::GetPoint(const std::size_t subpath, const std::size_t point) const
{
    CheckLive();
    const PDL::MatrixC2US ctm = CTM();
    return ctm.Transform(GetPointC(subpath, point));
}

void VectorToken::AddPoint(const std::size_t subpath, const std::size_t index, const PDL::PointUS& point)
{
    CheckLive();
    const PDL::PointC p = CheckedContent(point);
    const Subpath found = FindSubpath(subpath);
    CheckPointIndex(index, LinesOf(found), found.Closed);
    const Subpath path = FindEditableSubpath(subpath);
    if (index == 0) {
        // The old start becomes the end of a new first line: (5, 5) added at index 0 of "0 0 m 10
        // 0 l" gives "5 5 m 0 0 l 10 0 l". A closing line then runs to the new start.
        const PDL::PointC start = EndOf(**path.Begin);
        m_Content->BackupOperator(path.Begin, Content::ContentOperation::Replace);
        SetEnd(**path.Begin, p);
        m_Content->InsertOperator(std::next(path.Begin), NewL(start));
    } else {
        // Goes in before the line that reached the old point `index`, so that point and the later
        // ones move up by one.
        m_Content->InsertOperator(path.Lines[index - 1], NewL(p));
    }
}

void VectorToken::SetPoint(const std::size_t subpath, const std::size_t index, const PDL::PointUS& point)
{
    CheckLive();
    const PDL::PointC p = CheckedContent(point);
    const Subpath found = FindSubpath(subpath);
    CheckPointIndex(index, LinesOf(found), found.Closed);
    const Subpath path = FindEditableSubpath(subpath);
    // Both neighbouring lines follow, since a point is stored once, as the end of one line and the
    // begin of the next. The index check keeps the carrier off the closing operator, which has no
    // operands to set.
    const OpIt carrier = index == 0 ? path.Begin : path.Lines[index - 1];
    // Operands changed in place are preceded by a BackupOperator call throughout these edits.
    m_Content->BackupOperator(carrier, Content::ContentOperation::Replace);
    SetEnd(**carrier, p);
}

void VectorToken::DeletePoint(const std::size_t subpath, const std::size_t index)
{
    CheckLive();
    const Subpath found = FindSubpath(subpath);
    // A subpath of a lone "m" has no line to take over its begin, so its single point cannot be
    // deleted here.
    if (LinesOf(found) == 0)
        PDL_THROW(ERR_OUT_OF_RANGE);
    CheckPointIndex(index, LinesOf(found), found.Closed);
    const Subpath path = FindEditableSubpath(subpath);
    if (index == 0) {
        const OpIt first = path.Lines[0];
        // The only line is the closing one, so there is no further point to move the begin to.
        if (!IsLine(**first))
            return;
        const PDL::PointC next = EndOf(**first);
        m_Content->BackupOperator(path.Begin, Content::ContentOperation::Replace);
        // The begin moves on to point 1. Unlike in DeleteLine, the closing operator stays, so a
        // closed subpath remains closed, now to the new start.
        SetEnd(**path.Begin, next);
        m_Content->EraseOperator(first);
    } else {
        // The next line then begins at the previous point: without point 1, "0 0 m 10 0 l 10 10 l"
        // is "0 0 m 10 10 l".
        m_Content->EraseOperator(path.Lines[index - 1]);
    }
}

bool VectorToken::GetControlPointsC(const std::size_t subpath, const std::size_t line, PDL::PointC& first,
                                    PDL::PointC& second) const
{
    // Reset before the lookup, so the outputs hold no old values for a straight line or after an
    // error.
    first = PDL::PointC();
    second = PDL::PointC();
    const Subpath path = FindSubpath(subpath);
    if (line >= LinesOf(path))
        PDL_THROW(ERR_OUT_OF_RANGE);
    return ControlPointsOf(path, line, first, second);
}

bool VectorToken::GetControlPoints(const std::size_t subpath, const std::size_t line, PDL::PointUS& first,
                                   PDL::PointUS& second) const
{
    first = PDL::PointUS();
    second = PDL::PointUS();
    PDL::PointC c1, c2;
    const bool curve = GetControlPointsC(subpath, line, c1, c2);
    // Mapped for a straight line too, where the input is just the default point; the outputs mean
    // something only when the result is true.
    first = ToUser(c1);
    second = ToUser(c2);
    return curve;
}

void VectorToken::SetControlPointsC(const std::size_t subpath, const std::size_t line, const PDL::PointC& first,
                                    const PDL::PointC& second)
{
    CheckLive();
    CheckFinite(first);
    CheckFinite(second);
    if (line >= LinesOf(FindSubpath(subpath)))
        PDL_THROW(ERR_OUT_OF_RANGE);
    const Subpath path = FindEditableSubpath(subpath);
    const PDL::PointC start = PointOf(path, 0);
    const OpIt carrier = path.Lines[line];
    switch ((*carrier)->Type) {
    case OperatorType::c: {
        m_Content->BackupOperator(carrier, Content::ContentOperation::Replace);
        auto& c = static_cast<ADP::Content::Operator_c&>(**carrier);
        c.X1 = first.x;
        c.Y1 = first.y;
        c.X2 = second.x;
        c.Y2 = second.y;
        break;
    }
    case OperatorType::l:
    case OperatorType::v:
    case OperatorType::y:
        // EndOf reads the end while the old operator still exists. A "v" or "y" becomes "c", the
        // form with room for two free control points.
        m_Content->ReplaceOperator(carrier, NewC(first, second, EndOf(**carrier)));
        break;
    case OperatorType::h:
        // The curve ends at the start point, but no closing operator is left, so the subpath then
        // counts as open.
        m_Content->ReplaceOperator(carrier, NewC(first, second, start));
        break;
    default:
        // What remains is a closing painting operator. Its line is written out as a curve to the
        // start, and the operator takes its open form so that it does not close again.
        m_Content->InsertOperator(EndPosition(), NewC(first, second, start));
        OpenPainting();
        break;
    }
}

void VectorToken::SetControlPoints(const std::size_t subpath, const std::size_t line, const PDL::PointUS& first,
                                   const PDL::PointUS& second)
{
    CheckLive();
    // Both points are mapped and checked before anything changes, so a bad second point does not
    // leave the first one set.
    const PDL::PointC c1 = CheckedContent(first);
    const PDL::PointC c2 = CheckedContent(second);
    SetControlPointsC(subpath, line, c1, c2);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
