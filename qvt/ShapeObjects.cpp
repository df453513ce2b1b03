// The segments of a shape object through the C interface: the path read as
// subpaths of points joined by straight or curved pieces, edited as a whole
// and written back in one step, in the object's own space.
#include <cstddef>
#include <vector>

#include "pdl/dal/Content.h"
#include "pdl/dal/content/VectorToken.h"
#include "qvt/ContentObjectSupport.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

typedef CEL::Point<PDL::ObjectContextSpace> Point;

// The piece from one point of a subpath to the next.
struct Piece {
    bool curve = false;
    Point control1, control2;
};

struct Subpath {
    std::vector<Point> points;
    // pieces[k] runs from points[k] to points[k + 1].
    std::vector<Piece> pieces;
    bool closed = false;
    std::size_t Segments() const { return pieces.size(); }
};

// Where segment number i lies: subpath j, piece k.
struct Place {
    std::size_t j, k;
};

class Shape {
public:
    explicit Shape(const DAL::PathOC& path)
    {
        for (const DAL::PathElementOC& e : path) {
            if (e.type == DAL::PathElementType::MoveTo) {
                m_Subpaths.emplace_back();
                m_Subpaths.back().points.push_back(e.p3);
                continue;
            }
            if (e.type == DAL::PathElementType::Close) {
                if (!m_Subpaths.empty())
                    m_Subpaths.back().closed = true;
                continue;
            }
            // A piece after a close starts again at the closed subpath's start.
            if (m_Subpaths.empty() || m_Subpaths.back().closed) {
                const Point start = m_Subpaths.empty() ? Point(0, 0) : m_Subpaths.back().points.front();
                m_Subpaths.emplace_back();
                m_Subpaths.back().points.push_back(start);
            }
            Piece piece;
            if (e.type == DAL::PathElementType::CurveTo) {
                piece.curve = true;
                piece.control1 = e.p1;
                piece.control2 = e.p2;
            }
            m_Subpaths.back().points.push_back(e.p3);
            m_Subpaths.back().pieces.push_back(piece);
        }
    }

    DAL::PathOC ToPath() const
    {
        DAL::PathOC path;
        for (const Subpath& s : m_Subpaths) {
            path.push_back(DAL::PathElementOC(DAL::PathElementType::MoveTo, s.points.front()));
            for (std::size_t k = 0; k < s.pieces.size(); ++k) {
                const Piece& p = s.pieces[k];
                if (p.curve)
                    path.push_back(DAL::PathElementOC(DAL::PathElementType::CurveTo, p.control1, p.control2,
                                                      s.points[k + 1]));
                else
                    path.push_back(DAL::PathElementOC(DAL::PathElementType::LineTo, s.points[k + 1]));
            }
            if (s.closed)
                path.push_back(DAL::PathElementOC());
        }
        return path;
    }

    std::size_t Segments() const
    {
        std::size_t n = 0;
        for (const Subpath& s : m_Subpaths)
            n += s.Segments();
        return n;
    }

    // "QVT::ErrorCode::wrongParam" with the number when there is no such segment.
    Place Find(std::size_t i) const
    {
        std::size_t before = 0;
        for (std::size_t j = 0; j < m_Subpaths.size(); ++j) {
            const std::size_t n = m_Subpaths[j].Segments();
            if (i - before < n && i >= before)
                return Place{j, i - before};
            before += n;
        }
        QVT_THROW(QVT::ErrorCode::wrongParam, static_cast<int>(i));
    }

    // A straight segment reports its ends as its control points.
    QVTSegment Get(std::size_t i) const
    {
        const Place at = Find(i);
        const Subpath& s = m_Subpaths[at.j];
        const Piece& p = s.pieces[at.k];
        const Point& start = s.points[at.k];
        const Point& end = s.points[at.k + 1];
        const Point& c1 = p.curve ? p.control1 : start;
        const Point& c2 = p.curve ? p.control2 : end;
        return QVTSegment{{start.x, start.y}, {c1.x, c1.y}, {c2.x, c2.y}, {end.x, end.y}};
    }

    void Set(std::size_t i, const QVTSegment& record)
    {
        const Place at = Find(i);
        Subpath& s = m_Subpaths[at.j];
        s.points[at.k] = Point(record.start.x, record.start.y);
        s.points[at.k + 1] = Point(record.end.x, record.end.y);
        s.pieces[at.k] = PieceOf(record);
    }

    // The record's start and end join the subpath before segment i's start,
    // reached by a straight line (or leading to that start at the beginning
    // of the subpath); the record becomes segment i.
    void Insert(std::size_t i, const QVTSegment& record)
    {
        const Place at = Find(i);
        Subpath& s = m_Subpaths[at.j];
        const Point start(record.start.x, record.start.y), end(record.end.x, record.end.y);
        s.points.insert(s.points.begin() + static_cast<std::ptrdiff_t>(at.k), {start, end});
        const std::size_t piece = at.k == 0 ? 0 : at.k - 1;
        if (at.k == 0)
            s.pieces.insert(s.pieces.begin(), {PieceOf(record), Piece()});
        else
            s.pieces.insert(s.pieces.begin() + static_cast<std::ptrdiff_t>(piece), {Piece(), PieceOf(record)});
    }

    // Removes segment i: a subpath of one segment goes whole; the last
    // segment of a longer subpath takes only its end point with it.
    void Remove(std::size_t i)
    {
        const Place at = Find(i);
        Subpath& s = m_Subpaths[at.j];
        if (s.Segments() == 1) {
            m_Subpaths.erase(m_Subpaths.begin() + static_cast<std::ptrdiff_t>(at.j));
            return;
        }
        // Within the subpath the segment's start goes, and the piece that
        // drew the segment now runs from the point before it.
        std::size_t point = at.k, piece = at.k == 0 ? 0 : at.k - 1;
        if (at.k > 0 && at.k + 1 == s.Segments()) {
            point = at.k + 1;
            piece = at.k;
        }
        s.points.erase(s.points.begin() + static_cast<std::ptrdiff_t>(point));
        s.pieces.erase(s.pieces.begin() + static_cast<std::ptrdiff_t>(piece));
    }

private:
    static Piece PieceOf(const QVTSegment& record)
    {
        Piece piece;
        const bool straight = record.control1.x == record.start.x && record.control1.y == record.start.y &&
                              record.control2.x == record.end.x && record.control2.y == record.end.y;
        if (!straight) {
            piece.curve = true;
            piece.control1 = Point(record.control1.x, record.control1.y);
            piece.control2 = Point(record.control2.x, record.control2.y);
        }
        return piece;
    }

    std::vector<Subpath> m_Subpaths;
};

DAL::VectorToken::Ptr ShapeOf(QVTShapeObject object)
{
    return QVT::TokenAs<DAL::VectorToken>(QVT::ContentObjectOf(object));
}

// The edited shape written back as one step: all of it or nothing.
void Write(DAL::VectorToken& token, const Shape& shape)
{
    DAL::Content::EditGroup group(*token.GetContent());
    token.SetPathOC(shape.ToPath());
    group.Commit();
}

// The checks and the one write of the two functions that take records:
// `edit` applies record t to the shape.
template <class Edit>
void EditWithRecords(QVTShapeObject object, int first, const QVTSegment* records, int count, const char* qvtFunction,
                     Edit edit)
{
    QVT_CHECK_AT(1, object);
    QVT_CHECK_AT(2, first >= 0, first);
    QVT_CHECK_AT(3, records);
    QVT_CHECK_AT(4, count >= 1, count);
    for (int i = 0; i < count; ++i) {
        const QVTSegment& r = records[i];
        QVT_CHECK_AT(3,
                     QVT::AllFinite({r.start.x, r.start.y, r.control1.x, r.control1.y, r.control2.x, r.control2.y,
                                     r.end.x, r.end.y}),
                     i);
    }
    const DAL::VectorToken::Ptr token = ShapeOf(object);
    Shape shape(token->GetPathOC());
    for (int t = 0; t < count; ++t)
        edit(shape, static_cast<std::size_t>(first), static_cast<std::size_t>(t), records[t]);
    Write(*token, shape);
}

} // namespace

QVTError QVTShapeObjectGetNumOfSegments(QVTShapeObject object, int* count)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(count);
        const DAL::VectorToken::Ptr token = ShapeOf(object);
        const QVT::ReadingContent reading(QVT::ContentObjectOf(object));
        *count = QVT::ToInt(Shape(token->GetPathOC()).Segments(), qvtFunction, __LINE__);
    });
}

QVTError QVTShapeObjectGetSegments(QVTShapeObject object, int first, int count, QVTSegment* segments)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(first >= 0, first);
        QVT_CHECK(count >= 1, count);
        QVT_CHECK(segments);
        const DAL::VectorToken::Ptr token = ShapeOf(object);
        const QVT::ReadingContent reading(QVT::ContentObjectOf(object));
        const Shape shape(token->GetPathOC());
        std::vector<QVTSegment> read;
        for (int i = 0; i < count; ++i)
            read.push_back(shape.Get(static_cast<std::size_t>(first) + static_cast<std::size_t>(i)));
        std::copy(read.begin(), read.end(), segments);
    });
}

QVTError QVTShapeObjectSetSegments(QVTShapeObject object, int first, const QVTSegment* segments, int count)
{
    return QVT_CALL({
        EditWithRecords(object, first, segments, count, qvtFunction,
                        [](Shape& shape, std::size_t from, std::size_t t, const QVTSegment& record) {
                            shape.Set(from + t, record);
                        });
    });
}

QVTError QVTShapeObjectAddSegments(QVTShapeObject object, int first, const QVTSegment* segments, int count)
{
    return QVT_CALL({
        // Each record and the line joining it take two numbers: record t
        // becomes segment first + 2t, and the former segment follows the last.
        EditWithRecords(object, first, segments, count, qvtFunction,
                        [](Shape& shape, std::size_t from, std::size_t t, const QVTSegment& record) {
                            shape.Insert(from + 2 * t, record);
                        });
    });
}

QVTError QVTShapeObjectRemoveSegments(QVTShapeObject object, int first, int count)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(first >= 0, first);
        QVT_CHECK(count >= 1, count);
        const DAL::VectorToken::Ptr token = ShapeOf(object);
        Shape shape(token->GetPathOC());
        const std::size_t from = static_cast<std::size_t>(first);
        const std::size_t last = from + static_cast<std::size_t>(count) - 1;
        shape.Find(last);
        // A shape keeps at least one segment.
        if (from == 0 && last + 1 == shape.Segments())
            QVT_FAIL_PDL(PDL::ERR_OUT_OF_RANGE, first, count);
        // From the highest number down, so every number is the one the caller saw.
        for (std::size_t i = last + 1; i-- > from;)
            shape.Remove(i);
        Write(*token, shape);
    });
}
