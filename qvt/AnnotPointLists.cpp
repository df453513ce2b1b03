// The point lists of polygons, polylines and ink annotations. Points go in
// divided by the user unit of the annotation's page and come out multiplied
// by it; counts and indexes carry no unit. Every check comes before the one
// document-layer change, so a refused call leaves the annotation as it was.
#include <cstdint>
#include <vector>

#include "pdl/dal/annotations/Ink.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

// The three vertex functions of a kind with GetPoints and SetPoints.
#define QVT_VERTEX_FUNCTIONS(Kind, Handle)                                                         \
    QVTError QVT##Kind##AnnotGetNumOfPoints(Handle annot, int* count)                              \
    {                                                                                              \
        return QVT_CALL({                                                                          \
            QVT_CHECK(annot);                                                                      \
            QVT_CHECK(count);                                                                      \
            const DAL::Kind::Ptr held = QVT::AnnotOf<DAL::Kind>(annot);                            \
            *count = QVT::ToInt(held->GetPoints().size(), qvtFunction, __LINE__);                  \
        });                                                                                        \
    }                                                                                              \
    QVTError QVT##Kind##AnnotGetPoints(Handle annot, QVTPoint* points)                             \
    {                                                                                              \
        return QVT_CALL({                                                                          \
            QVT_CHECK(annot);                                                                      \
            QVT_CHECK(points);                                                                     \
            const DAL::Kind::Ptr held = QVT::AnnotOf<DAL::Kind>(annot);                            \
            const double unit = QVT::UserUnitOf(*held);                                            \
            QVT::FromUserSpacePoints(held->GetPoints(), unit, points);                             \
        });                                                                                        \
    }                                                                                              \
    QVTError QVT##Kind##AnnotSetPoints(Handle annot, const QVTPoint* points, int count)            \
    {                                                                                              \
        return QVT_CALL({                                                                          \
            QVT_CHECK(annot);                                                                      \
            QVT_CHECK(points);                                                                     \
            QVT_CHECK(count >= 1, count);                                                          \
            const DAL::Kind::Ptr held = QVT::AnnotOf<DAL::Kind>(annot);                            \
            held->SetPoints(QVT::ToUserSpacePoints(points, count, QVT::UserUnitOf(*held)));        \
        });                                                                                        \
    }

QVT_VERTEX_FUNCTIONS(Polygon, QVTPolygonAnnot)
QVT_VERTEX_FUNCTIONS(PolyLine, QVTPolyLineAnnot)

#undef QVT_VERTEX_FUNCTIONS

QVTError QVTInkAnnotGetNumOfPaths(QVTInkAnnot annot, int* count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(count);
        const DAL::Ink::Ptr held = QVT::AnnotOf<DAL::Ink>(annot);
        *count = QVT::ToInt(held->GetPaths().size(), qvtFunction, __LINE__);
    });
}

QVTError QVTInkAnnotGetNumOfPoints(QVTInkAnnot annot, int index, int* count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK(count);
        const DAL::Ink::Ptr held = QVT::AnnotOf<DAL::Ink>(annot);
        const DAL::Ink::Paths paths = held->GetPaths();
        QVT_CHECK(static_cast<std::size_t>(index) < paths.size(), index, paths.size());
        *count = QVT::ToInt(paths[static_cast<std::size_t>(index)].size(), qvtFunction, __LINE__);
    });
}

QVTError QVTInkAnnotGetPoints(QVTInkAnnot annot, int index, QVTPoint* points)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK(points);
        const DAL::Ink::Ptr held = QVT::AnnotOf<DAL::Ink>(annot);
        const DAL::Ink::Paths paths = held->GetPaths();
        QVT_CHECK(static_cast<std::size_t>(index) < paths.size(), index, paths.size());
        QVT::FromUserSpacePoints(paths[static_cast<std::size_t>(index)], QVT::UserUnitOf(*held), points);
    });
}

QVTError QVTInkAnnotAddPath(QVTInkAnnot annot, int position, const QVTPoint* points, int count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(position >= 0, position);
        QVT_CHECK(points);
        QVT_CHECK(count >= 1, count);
        const DAL::Ink::Ptr held = QVT::AnnotOf<DAL::Ink>(annot);
        DAL::Ink::Paths paths = held->GetPaths();
        // The number of paths appends.
        QVT_CHECK(static_cast<std::size_t>(position) <= paths.size(), position, paths.size());
        std::vector<PDL::PointUS> path = QVT::ToUserSpacePoints(points, count, QVT::UserUnitOf(*held));
        paths.insert(paths.begin() + position, std::move(path));
        held->SetPaths(paths);
    });
}

QVTError QVTInkAnnotRemovePaths(QVTInkAnnot annot, int first, int count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(first >= 0, first);
        QVT_CHECK(count >= 1, count);
        const DAL::Ink::Ptr held = QVT::AnnotOf<DAL::Ink>(annot);
        DAL::Ink::Paths paths = held->GetPaths();
        // Summed in 64 bits: first + count may pass INT_MAX.
        const std::uint64_t end = static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(count);
        QVT_CHECK(end <= paths.size(), first, count, paths.size());
        paths.erase(paths.begin() + first, paths.begin() + static_cast<std::ptrdiff_t>(end));
        // No path left: the document layer refuses, and the paths stay.
        held->SetPaths(paths);
    });
}

QVTError QVTInkAnnotSetPathPoints(QVTInkAnnot annot, int index, const QVTPoint* points, int count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK(points);
        QVT_CHECK(count >= 1, count);
        const DAL::Ink::Ptr held = QVT::AnnotOf<DAL::Ink>(annot);
        DAL::Ink::Paths paths = held->GetPaths();
        QVT_CHECK(static_cast<std::size_t>(index) < paths.size(), index, paths.size());
        paths[static_cast<std::size_t>(index)] = QVT::ToUserSpacePoints(points, count, QVT::UserUnitOf(*held));
        held->SetPaths(paths);
    });
}
