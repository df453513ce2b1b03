/*
 * Cuts a filled shape by a clip path as a boolean operation on polygons. Collect turns a vertex
 * source into Clipper paths, and PathSource lets the stored clip path go through that same code.
 * IntersectWithClip collects both sides, runs the intersection and writes the contours back as
 * closed subpaths.
 */
#include "pdl/dal/rendering/ClipPolygons.h"

#include <cmath>

#include <clipper.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

ClipperLib::cInt ToClipper(double v)
{
    // The clamp comes before the scaling, so it bounds what llround has to hold. A coordinate the
    // clamp leaves at 12.346 becomes 1235.
    return ClipperLib::cInt(std::llround(ClampDeviceCoordinate(v) * 100.0));
}

// Appends the subpaths of a vertex source as closed paths.
void Collect(VertexSource& source, ClipperLib::Paths& paths)
{
    source.rewind(0);
    ClipperLib::Path current;
    double x, y;
    unsigned cmd;
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (agg::is_move_to(cmd)) {
            // A move_to also ends the subpath before it, closed or not. Fewer than three points
            // enclose no area and are dropped.
            if (current.size() > 2)
                paths.push_back(current);
            current.clear();
            current.push_back(ClipperLib::IntPoint(ToClipper(x), ToClipper(y)));
        } else if (agg::is_vertex(cmd)) {
            current.push_back(ClipperLib::IntPoint(ToClipper(x), ToClipper(y)));
        } else if (agg::is_end_poly(cmd)) {
            if (current.size() > 2)
                paths.push_back(current);
            // Emptied here so that the next move_to or the stop does not append the same contour
            // again.
            current.clear();
        }
    }
    if (current.size() > 2)
        paths.push_back(current);
}

class PathSource : public VertexSource {
public:
    explicit PathSource(const PathStorage& path) : m_Path(path) {}
    void rewind(unsigned) override { m_Index = 0; }
    unsigned vertex(double* x, double* y) override
    {
        if (m_Index >= m_Path.total_vertices())
            return agg::path_cmd_stop;
        return m_Path.vertex(m_Index++, x, y);
    }

private:
    // Held by reference: the path must outlive this source.
    const PathStorage& m_Path;
    unsigned m_Index = 0;
};

} // namespace

void IntersectWithClip(VertexSource& source, bool subjectEvenOdd, const PathStorage& clip, PathStorage& result)
{
    result.remove_all();
    ClipperLib::Paths subject;
    Collect(source, subject);
    if (subject.empty())
        return;
    ClipperLib::Paths clipPaths;
    PathSource clipSource(clip);
    Collect(clipSource, clipPaths);
    // A clip without area cuts everything away; the subject is not passed through uncut.
    if (clipPaths.empty())
        return;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clipPaths, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctIntersection, solution,
                    subjectEvenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    for (const ClipperLib::Path& polygon : solution) {
        if (polygon.size() < 3)
            continue;
        result.move_to(double(polygon[0].X) / 100.0, double(polygon[0].Y) / 100.0);
        for (std::size_t i = 1; i < polygon.size(); ++i)
            result.line_to(double(polygon[i].X) / 100.0, double(polygon[i].Y) / 100.0);
        result.end_poly(agg::path_flags_close);
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
