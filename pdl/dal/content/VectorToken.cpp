// The vector token: its operator run, painting and clipping modes, the
// whole path read and rewritten, hit test, bounds and deletion.
#include "pdl/dal/content/VectorToken.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;
// Owns an operator until release() hands it to the content, so one that is built but not yet
// inserted is freed when something throws.
typedef std::unique_ptr<Operator> OpPtr;

// Any type not listed gives n, the operator that ends a path without painting it.
OpPtr NewPainting(OperatorType type)
{
    switch (type) {
    case OperatorType::S: return OpPtr(new ADP::Content::Operator_S());
    case OperatorType::s: return OpPtr(new ADP::Content::Operator_s());
    case OperatorType::f: return OpPtr(new ADP::Content::Operator_f());
    case OperatorType::f_star: return OpPtr(new ADP::Content::Operator_f_star());
    case OperatorType::B: return OpPtr(new ADP::Content::Operator_B());
    case OperatorType::B_star: return OpPtr(new ADP::Content::Operator_B_star());
    case OperatorType::b: return OpPtr(new ADP::Content::Operator_b());
    case OperatorType::b_star: return OpPtr(new ADP::Content::Operator_b_star());
    default: return OpPtr(new ADP::Content::Operator_n());
    }
}

// Decided by IsWritableNumber, the same test that Token::Translate applies to its sums.
template <class Point>
bool IsFinite(const Point& p)
{
    return IsWritableNumber(p.x) && IsWritableNumber(p.y);
}

// The operator an element becomes; null for an element of another type.
OpPtr ElementOperator(const PathElementOC& element)
{
    // The end point is p3 for every type that has one; p1 and p2 are used by CurveTo alone, as its
    // control points.
    switch (element.type) {
    case PathElementType::Close: return OpPtr(new ADP::Content::Operator_h());
    case PathElementType::MoveTo: return OpPtr(new ADP::Content::Operator_m(element.p3.x, element.p3.y));
    case PathElementType::LineTo: return OpPtr(new ADP::Content::Operator_l(element.p3.x, element.p3.y));
    case PathElementType::CurveTo:
        return OpPtr(new ADP::Content::Operator_c(element.p1.x, element.p1.y, element.p2.x, element.p2.y,
                                                  element.p3.x, element.p3.y));
    }
    return OpPtr();
}

// Tests all three points whatever the type, so a LineTo with an unusable p1 is refused although
// its operator would not contain it.
bool ElementIsFinite(const PathElementOC& e) { return IsFinite(e.p1) && IsFinite(e.p2) && IsFinite(e.p3); }

} // namespace

// Takes over a path that is already in the content. The iterator must stand on the painting
// operator, because the rest of the run is found by walking back from there.
VectorToken::VectorToken(Core::Ptr core, Content::Ptr content, const OpIt& it)
    : PathToken(Type::VectorToken, std::move(core), std::move(content), it)
{
    if (!(*m_TokenOpIt)->IsPathPaintingOperator())
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>((*m_TokenOpIt)->Type));
}

// Builds a new path in front of a painting operator that is already in the content. All operators
// are made and checked before the first is inserted, so a bad element leaves the operator list
// untouched.
VectorToken::VectorToken(Core::Ptr core, Content::Ptr content, const OpIt& it, const PathOC& path,
                         const FillMode fillMode, const bool stroke, const PDL::MatrixOC2US& matrix)
    : PathToken(Type::VectorToken, std::move(core), std::move(content), it)
{
    if (!(*m_TokenOpIt)->IsPathPaintingOperator())
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>((*m_TokenOpIt)->Type));
    if (!IsUsable(matrix))
        PDL_THROW(ERR_WRONG_PARAM);
    // Placing the path fails where the CTM at the painting operator is
    // singular: so fail before anything is inserted.
    if (!IsUsable(GetTransMtxF()))
        PDL_THROW(ERR_PDF_SYNTAX);
    std::vector<OpPtr> operators;
    for (const PathElementOC& element : path) {
        OpPtr op = ElementOperator(element);
        if (!op)
            PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(element.type));
        if (!ElementIsFinite(element))
            PDL_THROW(ERR_WRONG_PARAM, FirstUnwritable({element.p1.x, element.p1.y, element.p2.x, element.p2.y,
                                                        element.p3.x, element.p3.y}));
        operators.push_back(std::move(op));
    }
    // An empty path still gets one construction operator, 0 0 m, so that the run is not just the
    // painting operator.
    if (operators.empty())
        operators.push_back(OpPtr(new ADP::Content::Operator_m(0, 0)));
    // Each insertion goes directly before the painting operator and so behind the one before it,
    // which keeps the order of the path.
    for (OpPtr& op : operators)
        m_Content->InsertOperator(m_TokenOpIt, op.release());
    ResetPropertiesToDefaults();
    // Comes after the insertions because the planned cm goes before the first operator of the run,
    // which must already be the start of the path.
    SetTransMtxF(matrix);
}

VectorToken::~VectorToken() = default;

// The painting operator can be replaced during the token's life, so its type is tested again on
// each call rather than relied on from construction.
void VectorToken::CheckPainting() const
{
    CheckLive();
    if (!(*m_TokenOpIt)->IsPathPaintingOperator())
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>((*m_TokenOpIt)->Type));
}

// Finds the start of the run by walking back over construction, clipping and Null operators until
// another kind or the start of the list. Nothing is stored, so the answer follows insertions and
// deletions. Without a path in front, it is the painting operator itself.
Token::OpIt VectorToken::GetTokenFirstOpIt() const
{
    CheckLive();
    if (!(*m_TokenOpIt)->IsPathPaintingOperator())
        PDL_THROW(ERR_INCONSISTENCY);
    OpIt it = m_TokenOpIt;
    while (it != ListBegin()) {
        const Operator& previous = **std::prev(it);
        if (!previous.IsPathConstructionOperator() && !previous.IsClippingPathOperator() &&
            previous.Type != OperatorType::Null)
            break;
        --it;
    }
    // The walk back may end on Null entries that precede the path. Skipping them cannot run past
    // the token, since the painting operator is not Null.
    while ((*it)->Type == OperatorType::Null)
        ++it;
    return it;
}

// --- Painting and clipping modes ---

bool VectorToken::GetStrokeMode() const
{
    CheckPainting();
    // CheckPainting has let only painting operators through, so the default stands for S, s, B,
    // B*, b and b*.
    switch ((*m_TokenOpIt)->Type) {
    case OperatorType::f:
    case OperatorType::f_star:
    case OperatorType::n:
        return false;
    default:
        return true;
    }
}

// Maps the current operator to the one with the same fill rule and the wanted stroke. Switching
// off turns the closing operators s and b into n and f, so switching on again gives S and B, not s
// and b.
void VectorToken::SetStrokeMode(const bool stroke)
{
    CheckPainting();
    const OperatorType type = (*m_TokenOpIt)->Type;
    OperatorType result = type;
    if (stroke) {
        if (type == OperatorType::f)
            result = OperatorType::B;
        else if (type == OperatorType::f_star)
            result = OperatorType::B_star;
        else if (type == OperatorType::n)
            result = OperatorType::S;
    } else {
        if (type == OperatorType::S || type == OperatorType::s)
            result = OperatorType::n;
        else if (type == OperatorType::B || type == OperatorType::b)
            result = OperatorType::f;
        else if (type == OperatorType::B_star || type == OperatorType::b_star)
            result = OperatorType::f_star;
    }
    // A mode that is already set leaves the content alone, without a replacement.
    if (result != type)
        m_Content->ReplaceOperator(m_TokenOpIt, NewPainting(result).release());
}

FillMode VectorToken::GetFillMode() const
{
    CheckPainting();
    switch ((*m_TokenOpIt)->Type) {
    case OperatorType::f:
    case OperatorType::B:
    case OperatorType::b:
        return FillMode::NonZero;
    case OperatorType::f_star:
    case OperatorType::B_star:
    case OperatorType::b_star:
        return FillMode::EvenOdd;
    // Reached by S, s and n, which do not fill.
    default:
        return FillMode::None;
    }
}

void VectorToken::SetFillMode(const FillMode mode)
{
    CheckLive();
    const int value = static_cast<int>(mode);
    // A value cast from outside the enum would match no case below and pass silently, so it is
    // refused first.
    if (value < 0 || value > 2)
        PDL_THROW(ERR_WRONG_PARAM, value);
    CheckPainting();
    const OperatorType type = (*m_TokenOpIt)->Type;
    OperatorType result = type;
    // The stroke and the closing of the path are kept while the fill changes: s becomes b or b*,
    // and S becomes B or B*. An operator that already has the wanted fill matches no branch and
    // stays.
    switch (mode) {
    case FillMode::NonZero:
        if (type == OperatorType::S || type == OperatorType::B_star)
            result = OperatorType::B;
        else if (type == OperatorType::s || type == OperatorType::b_star)
            result = OperatorType::b;
        else if (type == OperatorType::f_star || type == OperatorType::n)
            result = OperatorType::f;
        break;
    case FillMode::EvenOdd:
        if (type == OperatorType::S || type == OperatorType::B)
            result = OperatorType::B_star;
        else if (type == OperatorType::s || type == OperatorType::b)
            result = OperatorType::b_star;
        else if (type == OperatorType::f || type == OperatorType::n)
            result = OperatorType::f_star;
        break;
    // Here b and b* go back to s, so the path is still closed by its painting operator; f and f*
    // have no stroke to keep and become n.
    case FillMode::None:
        if (type == OperatorType::f || type == OperatorType::f_star)
            result = OperatorType::n;
        else if (type == OperatorType::B || type == OperatorType::B_star)
            result = OperatorType::S;
        else if (type == OperatorType::b || type == OperatorType::b_star)
            result = OperatorType::s;
        break;
    }
    if (result != type)
        m_Content->ReplaceOperator(m_TokenOpIt, NewPainting(result).release());
}

// Only the operator directly before the painting operator is looked at, which is where SetClipMode
// puts it.
FillMode VectorToken::GetClipMode() const
{
    CheckLive();
    // With the painting operator first in the list there is nothing before it, and std::prev would
    // be undefined.
    if (m_TokenOpIt == ListBegin())
        return FillMode::None;
    const OperatorType type = (*std::prev(m_TokenOpIt))->Type;
    if (type == OperatorType::W)
        return FillMode::NonZero;
    if (type == OperatorType::W_star)
        return FillMode::EvenOdd;
    return FillMode::None;
}

void VectorToken::SetClipMode(const FillMode mode)
{
    CheckLive();
    const int value = static_cast<int>(mode);
    if (value < 0 || value > 2)
        PDL_THROW(ERR_WRONG_PARAM, value);
    const FillMode current = GetClipMode();
    if (current == mode)
        return;
    // Reached only when the current mode is not None, so the operator before the painting one is
    // known to be W or W* and can be erased.
    if (mode == FillMode::None) {
        m_Content->EraseOperator(std::prev(m_TokenOpIt));
        return;
    }
    // The casts give both branches one common pointer type, which the conditional expression
    // needs.
    OpPtr clip(mode == FillMode::NonZero ? static_cast<Operator*>(new ADP::Content::Operator_W())
                                         : static_cast<Operator*>(new ADP::Content::Operator_W_star()));
    // A new clip goes between the path and its painting operator, as in m, l, W, S; an existing
    // one is exchanged in place, so that two do not stand in a row.
    if (current == FillMode::None)
        m_Content->InsertOperator(m_TokenOpIt, clip.release());
    else
        m_Content->ReplaceOperator(std::prev(m_TokenOpIt), clip.release());
}

// --- The whole path ---

namespace {

// A MoveTo directly followed by another start draws nothing. Thus 0 0 m, 5 5 m, 9 9 l reads as
// MoveTo (5,5), LineTo (9,9).
void DropTrailingMoveTo(PathOC& path)
{
    if (!path.empty() && path.back().type == PathElementType::MoveTo)
        path.pop_back();
}

// Does nothing on an empty path or straight after a Close, so an h followed by the painting
// operator s yields one Close, not two.
void AppendClose(PathOC& path)
{
    if (path.empty() || path.back().type == PathElementType::Close)
        return;
    DropTrailingMoveTo(path);
    // A default-constructed element is a Close.
    path.push_back(PathElementOC());
}

// The current point: the end of the last element, or after a Close the
// point of the last MoveTo before it.
CEL::Point<ObjectContextSpace> CurrentPoint(const PathOC& path)
{
    if (path.empty())
        return CEL::Point<ObjectContextSpace>();
    if (path.back().type != PathElementType::Close)
        return path.back().p3;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (it->type == PathElementType::MoveTo)
            return it->p3;
    return CEL::Point<ObjectContextSpace>();
}

typedef CEL::Point<ObjectContextSpace> PointOC;

} // namespace

// Reads the run into the four element types: v and y become full curves, re becomes five elements,
// and clipping and Null operators are passed over. The coordinates are those of the operators,
// without the CTM.
PathOC VectorToken::GetPathOC() const
{
    CheckLive();
    PathOC path;
    for (OpIt it = GetTokenFirstOpIt(); it != m_TokenOpIt; ++it) {
        const Operator& op = **it;
        switch (op.Type) {
        case OperatorType::m: {
            const auto& m = static_cast<const ADP::Content::Operator_m&>(op);
            DropTrailingMoveTo(path);
            path.push_back(PathElementOC(PathElementType::MoveTo, PointOC(m.X, m.Y)));
            break;
        }
        case OperatorType::l:
        case OperatorType::c:
        case OperatorType::v:
        case OperatorType::y: {
            // A line or curve with nothing before it gets a start at (0,0), so that the path
            // begins with a MoveTo.
            if (path.empty())
                path.push_back(PathElementOC(PathElementType::MoveTo, PointOC(0, 0)));
            if (op.Type == OperatorType::l) {
                const auto& l = static_cast<const ADP::Content::Operator_l&>(op);
                path.push_back(PathElementOC(PathElementType::LineTo, PointOC(l.X, l.Y)));
            } else if (op.Type == OperatorType::c) {
                const auto& c = static_cast<const ADP::Content::Operator_c&>(op);
                path.push_back(PathElementOC(PathElementType::CurveTo, PointOC(c.X1, c.Y1), PointOC(c.X2, c.Y2),
                                             PointOC(c.X3, c.Y3)));
            } else if (op.Type == OperatorType::v) {
                // The first control point of v is the current point: at (1,1), the operands 2 3 4
                // 5 give a curve with (1,1), (2,3) and (4,5).
                const auto& v = static_cast<const ADP::Content::Operator_v&>(op);
                path.push_back(PathElementOC(PathElementType::CurveTo, CurrentPoint(path), PointOC(v.X2, v.Y2),
                                             PointOC(v.X3, v.Y3)));
            } else {
                // The second control point of y is its end: the operands 2 3 4 5 give (2,3), (4,5)
                // and (4,5).
                const auto& y = static_cast<const ADP::Content::Operator_y&>(op);
                path.push_back(PathElementOC(PathElementType::CurveTo, PointOC(y.X1, y.Y1), PointOC(y.X3, y.Y3),
                                             PointOC(y.X3, y.Y3)));
            }
            break;
        }
        case OperatorType::h:
            AppendClose(path);
            break;
        case OperatorType::re: {
            // For 10 20 30 40 re the corners are (10,20), (40,20), (40,60) and (10,60), followed
            // by a Close. A negative width or height is kept and only reverses the direction.
            const auto& r = static_cast<const ADP::Content::Operator_re&>(op);
            DropTrailingMoveTo(path);
            path.push_back(PathElementOC(PathElementType::MoveTo, PointOC(r.X, r.Y)));
            path.push_back(PathElementOC(PathElementType::LineTo, PointOC(r.X + r.Width, r.Y)));
            path.push_back(PathElementOC(PathElementType::LineTo, PointOC(r.X + r.Width, r.Y + r.Height)));
            path.push_back(PathElementOC(PathElementType::LineTo, PointOC(r.X, r.Y + r.Height)));
            path.push_back(PathElementOC());
            break;
        }
        default:
            break;
        }
    }
    // The operators s, b and b* close the path themselves, so that closing is reported as an
    // element.
    const OperatorType painting = (*m_TokenOpIt)->Type;
    if (painting == OperatorType::s || painting == OperatorType::b || painting == OperatorType::b_star)
        AppendClose(path);
    return path;
}

// Rewrites the path by reusing the places of the old construction operators. With m, l, l, h and a
// path of two elements, two are replaced and two erased; with m, l and four elements, two are
// replaced and two inserted.
void VectorToken::SetPathOC(const PathOC& path)
{
    CheckLive();
    if (path.size() < 2)
        PDL_THROW(ERR_OBJECT_NOT_FOUND, static_cast<unsigned long long>(path.size()));
    // The points are all tested before the first replacement, so a bad one leaves the old path
    // whole.
    for (const PathElementOC& element : path)
        if (!ElementIsFinite(element))
            PDL_THROW(ERR_WRONG_PARAM, FirstUnwritable({element.p1.x, element.p1.y, element.p2.x, element.p2.y,
                                                        element.p3.x, element.p3.y}));
    std::size_t next = 0;
    OpIt it = GetTokenFirstOpIt();
    // Replacing: each construction operator takes the next element.
    for (; it != m_TokenOpIt && next < path.size(); ++it) {
        // Clipping and Null operators inside the run keep their place and use up no element.
        if (!(*it)->IsPathConstructionOperator())
            continue;
        if (OpPtr op = ElementOperator(path[next]))
            m_Content->ReplaceOperator(it, op.release());
        ++next;
    }
    // Erasing what the path no longer needs.
    for (; it != m_TokenOpIt; ++it)
        if ((*it)->IsPathConstructionOperator())
            m_Content->EraseOperator(it);
    // Inserting the rest at the end of the path.
    for (; next < path.size(); ++next)
        if (OpPtr op = ElementOperator(path[next]))
            m_Content->InsertOperator(EndPosition(), op.release());
    // Runs once the elements are in place. A closing that GetPathOC read from s, b or b* is by
    // then written as an h of its own.
    OpenPainting();
}

// --- Hit test, bounds, deletion ---

bool VectorToken::IsInsideCrossingNumber(const std::vector<PDL::PointC>& polygon, const PDL::PointC& point)
{
    // Counts how many edges a horizontal segment from the point crosses; an odd count means
    // inside. For the square from (0,0) to (10,10) and the point (5,5), only the edge at x = 10 is
    // crossed, so the result is true. An empty polygon gives false.
    const std::size_t n = polygon.size();
    const double px = point.x, py = point.y;
    const double qx = 1000, qy = py;
    const double sx = qx - px, sy = qy - py;
    std::size_t crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const PDL::PointC& a = polygon[i];
        // The last point is joined to the first, so an open polygon is tested as if it were
        // closed.
        const PDL::PointC& b = polygon[i + 1 < n ? i + 1 : 0];
        // The edge's ends strictly on both sides of the segment's line...
        const double da = sx * (a.y - py) - sy * (a.x - px);
        const double db = sx * (b.y - py) - sy * (b.x - px);
        if (!(da * db < 0))
            continue;
        // ...and the segment's ends strictly on both sides of the edge's line.
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double dp = ex * (py - a.y) - ey * (px - a.x);
        const double dq = ex * (qy - a.y) - ey * (qx - a.x);
        if (dp * dq < 0)
            ++crossings;
    }
    return crossings % 2 == 1;
}

// The point is converted to the content's space once and tested against each subpath on its own.
// One hit is enough, whatever the fill mode. Only the ends of lines enter the polygon, so a curve
// counts as its chord.
bool VectorToken::IsInside(const PDL::PointUS& point) const
{
    CheckLive();
    const PDL::PointC p = ToContent(point);
    for (const Subpath& path : AllSubpaths()) {
        const std::size_t lines = LinesOf(path);
        // The closing line ends at the first point again: a closed subpath of 4 lines has 4
        // points, an open one of 3 lines has 4 as well.
        const std::size_t points = path.Closed ? lines : lines + 1;
        std::vector<PDL::PointC> polygon;
        for (std::size_t k = 0; k < points; ++k)
            polygon.push_back(PointOf(path, k));
        if (IsInsideCrossingNumber(polygon, p))
            return true;
    }
    return false;
}

PDL::RectAltOC VectorToken::GetBoundingRectO() const
{
    CheckLive();
    std::vector<PDL::PointC> points;
    for (const Subpath& path : AllSubpaths()) {
        const std::size_t lines = LinesOf(path);
        // A subpath of a single point, open with no line or closed with one, is added directly; an
        // open one would not enter the loop below at all.
        if ((path.Closed ? lines : lines + 1) == 1) {
            points.push_back(PointOf(path, 0));
            continue;
        }
        for (std::size_t k = 0; k < lines; ++k) {
            PDL::PointC c1, c2;
            if (ControlPointsOf(path, k, c1, c2)) {
                const PDL::PointC begin = PointOf(path, k);
                const PDL::PointC end = LineEndOf(path, k);
                GetCurve(begin.x, begin.y, c1.x, c1.y, c2.x, c2.y, end.x, end.y, points, 0);
                continue;
            }
            // A straight line adds its start only, since its end is the start of the next one.
            points.push_back(PointOf(path, k));
            // The end of the last line that does not close the subpath.
            if (k + (path.Closed ? 2 : 1) == lines)
                points.push_back(LineEndOf(path, k));
        }
    }
    // The limits start reversed so that the first point sets all four. With no points they come
    // back unchanged, with x1 and y1 at the largest double and x2 and y2 at the lowest.
    double x1 = std::numeric_limits<double>::max(), y1 = x1;
    double x2 = std::numeric_limits<double>::lowest(), y2 = x2;
    for (const PDL::PointC& p : points) {
        x1 = std::fmin(x1, p.x);
        y1 = std::fmin(y1, p.y);
        x2 = std::fmax(x2, p.x);
        y2 = std::fmax(y2, p.y);
    }
    return PDL::RectAltOC(x1, y1, x2, y2);
}

void VectorToken::Delete()
{
    CheckLive();
    if (m_TokenOpIt == ListEnd())
        PDL_THROW(ERR_INCONSISTENCY);
    // Both ends are fixed before anything is erased, because finding the start needs the painting
    // operator in place. A q, cm or Q around the run is not part of it and stays.
    const OpIt first = GetTokenFirstOpIt();
    const OpIt stop = std::next(m_TokenOpIt);
    // The iterator is advanced after EraseOperator, so this loop relies on that call leaving it
    // usable, as SetPathOC does.
    for (OpIt it = first; it != stop; ++it)
        if ((*it)->Type != OperatorType::Null)
            m_Content->EraseOperator(it);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
