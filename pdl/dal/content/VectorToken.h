#pragma once
// One painted path of a content: the run of path-construction and clipping
// operators that ends at one path-painting operator (the designated
// operator). Subpaths begin at "m" and "re"; lines are the straight and
// curved segments after them, with the closing line of a closed subpath
// last; points are the begin point and the end points of the lines.
// Erased operators inside the run are passed over by every walk.
//
// Operations whose names end in C read and write the operands as they stand
// (content space); the others map through the CTM cached on the painting
// operator. Before a line or point of an "re" subpath changes, the "re" is
// rewritten as "m l l l h", so every edit works on ordinary operators.
#include <cstddef>
#include <vector>

#include "pdl/dal/Path.h"
#include "pdl/dal/content/Token.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class VectorToken : public PathToken {
public:
    typedef boost::shared_ptr<VectorToken> Ptr;

    // Over an existing painting operator; another operator:
    // "PDL::ERR_WRONG_PARAM" with its type code.
    VectorToken(Core::Ptr core, Content::Ptr content, const OpIt& it);
    // Completes a new path around the painting operator the caller has
    // inserted: the path's operators go before it, then the line and colour
    // state is reset and the matrix set. Another operator than a painting
    // one: "PDL::ERR_INCONSISTENCY"; a singular matrix or an element of an
    // unknown type: "PDL::ERR_WRONG_PARAM", before anything is inserted. An
    // empty path is written as "0 0 m". The fill mode and stroke flag chose
    // the painting operator and are not read.
    VectorToken(Core::Ptr core, Content::Ptr content, const OpIt& it, const PathOC& path, const FillMode fillMode,
                const bool stroke, const PDL::MatrixOC2US& matrix);
    ~VectorToken() override;

    // The first operator of the run (its first path operator that is not
    // erased), or the painting operator when nothing precedes it.
    OpIt GetTokenFirstOpIt() const override;

    bool GetStrokeMode() const override;
    void SetStrokeMode(const bool stroke) override;
    FillMode GetFillMode() const override;
    // A mode outside 0 to 2: "PDL::ERR_WRONG_PARAM" with the value.
    void SetFillMode(const FillMode mode) override;
    // The clipping operator right before the painting operator.
    FillMode GetClipMode() const override;
    void SetClipMode(const FillMode mode) override;

    // The whole path in object space; "re" as a closed rectangle, "v" and
    // "y" as curves.
    PathOC GetPathOC() const;
    // Rewrites the run to draw `path`: replaces, erases and inserts
    // construction operators, keeping a clipping operator right before the
    // painting operator. Fewer than 2 elements: "PDL::ERR_OBJECT_NOT_FOUND"
    // with the count; a point that is not finite: "PDL::ERR_WRONG_PARAM".
    void SetPathOC(const PathOC& path);

    // --- Hit test, bounds, drawing, deletion ---

    // Each subpath's polygon of points (curves as chords) tested alone by
    // the crossing number; painting modes play no part.
    bool IsInside(const PDL::PointUS& point) const override;
    // The points of the path, curves flattened by GetCurve.
    PDL::RectAltOC GetBoundingRectO() const override;
    void Render(const Rendering::RenderTarget& target, const std::vector<double>& background,
                const PDL::RectAltUS& area, const PDL::RectAltUS& view, const CEL::RightAnglesDegs& rotation,
                const ContentEditors& editors) const override;
    // Erases the run, painting operator included; the state operators
    // around it stay.
    void Delete() override;

    // An odd number of edges of the polygon (closed back to its first
    // point) cross the segment from the point to x = 1000 strictly.
    static bool IsInsideCrossingNumber(const std::vector<PDL::PointC>& polygon, const PDL::PointC& point);
    // Appends points of the cubic curve from (x1, y1) through the control
    // points to (x4, y4), halving it up to level 3.
    template <class CS>
    static void GetCurve(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         std::vector<CEL::Point<CS> >& points, unsigned level);

    // --- Subpaths and lines ---

    std::size_t GetSubpathsNum() const;
    // A new subpath 0 of one point.
    void AddSubpath(const PDL::PointUS& point);
    // Refused for the last subpath left.
    void DeleteSubpath(const std::size_t subpath);
    void CloseSubpath(const std::size_t subpath);
    bool IsSubpathClosed(const std::size_t subpath) const;
    std::size_t GetLinesNum(const std::size_t subpath) const;
    void DeleteLine(const std::size_t subpath, const std::size_t line);
    PDL::PointUS GetLineBegin(const std::size_t subpath, const std::size_t line) const;
    PDL::PointC GetLineBeginC(const std::size_t subpath, const std::size_t line) const;
    PDL::PointUS GetLineEnd(const std::size_t subpath, const std::size_t line) const;
    PDL::PointC GetLineEndC(const std::size_t subpath, const std::size_t line) const;
    // Moves one end of a line alone; the neighbouring line keeps its end,
    // so the subpath splits where they no longer meet.
    void SetLineBegin(const std::size_t subpath, const std::size_t line, const PDL::PointUS& point);
    void SetLineEnd(const std::size_t subpath, const std::size_t line, const PDL::PointUS& point);
    // Moves `position` to the next (previous) "m" or "re" of the run.
    void FindNextPathBeginOperator(OpIt& position) const;
    void FindPrevPathBeginOperator(OpIt& position) const;
    // The "re" at `position` becomes "m l l l h"; `position` moves to the
    // "m". Another operator: "PDL::ERR_OUT_OF_RANGE".
    void ReplaceRectangleWithLines(ADP::Content::Operators::iterator& position);

    // --- Points and control points ---

    std::size_t GetPointsNum(const std::size_t subpath) const;
    PDL::PointUS GetPoint(const std::size_t subpath, const std::size_t point) const;
    PDL::PointC GetPointC(const std::size_t subpath, const std::size_t point) const;
    // The new point becomes point `index`, reached by a straight line.
    void AddPoint(const std::size_t subpath, const std::size_t index, const PDL::PointUS& point);
    void SetPoint(const std::size_t subpath, const std::size_t index, const PDL::PointUS& point);
    void DeletePoint(const std::size_t subpath, const std::size_t index);
    // True for a curve; the outputs are its control points.
    bool GetControlPoints(const std::size_t subpath, const std::size_t line, PDL::PointUS& first,
                          PDL::PointUS& second) const;
    bool GetControlPointsC(const std::size_t subpath, const std::size_t line, PDL::PointC& first,
                           PDL::PointC& second) const;
    // Makes the line a curve "c" with these control points.
    void SetControlPoints(const std::size_t subpath, const std::size_t line, const PDL::PointUS& first,
                          const PDL::PointUS& second);
    void SetControlPointsC(const std::size_t subpath, const std::size_t line, const PDL::PointC& first,
                           const PDL::PointC& second);

private:
    // One subpath as the line walk finds it.
    struct Subpath {
        OpIt Begin;
        bool Rect = false;
        // The counted operators in order: line operators, then the closing
        // operator of a closed subpath.
        std::vector<OpIt> Lines;
        bool Closed = false;
    };
    // Every subpath, in order, from one walk of the run.
    std::vector<Subpath> AllSubpaths() const;
    // "PDL::ERR_OUT_OF_RANGE" beyond the last subpath.
    Subpath FindSubpath(std::size_t subpath) const;
    // The subpath with its "re" rewritten first.
    Subpath FindEditableSubpath(std::size_t subpath);
    std::size_t LinesOf(const Subpath& path) const { return path.Rect ? 4 : path.Lines.size(); }
    PDL::PointC PointOf(const Subpath& path, std::size_t index) const;
    PDL::PointC LineEndOf(const Subpath& path, std::size_t line) const;
    bool ControlPointsOf(const Subpath& path, std::size_t line, PDL::PointC& first, PDL::PointC& second) const;
    // Mapped into content space; a result that is not finite: "PDL::ERR_WRONG_PARAM".
    PDL::PointC CheckedContent(const PDL::PointUS& point) const;
    // Where operators go at the end of the path: before the painting
    // operator, or before the clipping operator right in front of it.
    OpIt EndPosition() const;
    // Turns the closing line into "l" to `start`; the subpath is then open.
    void OpenClosingLine(const Subpath& path, const PDL::PointC& start);
    // Replaces the painting operator by its form without closing.
    void OpenPainting();
    PDL::MatrixC2US CTM() const;
    PDL::PointC ToContent(const PDL::PointUS& point) const;
    PDL::PointUS ToUser(const PDL::PointC& point) const;
    void CheckPainting() const;
};

template <class CS>
void VectorToken::GetCurve(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           std::vector<CEL::Point<CS> >& points, unsigned level)
{
    points.push_back(CEL::Point<CS>(x1, y1));
    if (level > 2)
        return;
    const double x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
    const double x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
    const double x34 = (x3 + x4) / 2, y34 = (y3 + y4) / 2;
    const double x123 = (x12 + x23) / 2, y123 = (y12 + y23) / 2;
    const double x234 = (x23 + x34) / 2, y234 = (y23 + y34) / 2;
    const double x1234 = (x123 + x234) / 2, y1234 = (y123 + y234) / 2;
    if (level >= 1) {
        const double tolerance = 2.5e-7;
        const double dx = x4 - x1, dy = y4 - y1;
        const double d2 = (x2 - x4) * dy - (y2 - y4) * dx;
        const double d3 = (x3 - x4) * dy - (y3 - y4) * dx;
        const double length = dx * dx + dy * dy;
        const bool big2 = d2 > 10 || d2 < -10;
        const bool big3 = d3 > 10 || d3 < -10;
        const double a2 = d2 < 0 ? -d2 : d2, a3 = d3 < 0 ? -d3 : d3;
        if (big2 && big3) {
            if ((a2 + a3) * (a2 + a3) <= tolerance * length) {
                points.push_back(CEL::Point<CS>(x1234, y1234));
                return;
            }
        } else if (big2 || big3) {
            const double d = big2 ? d2 : d3;
            if (d * d <= tolerance * length) {
                points.push_back(CEL::Point<CS>(x2, y2));
                points.push_back(CEL::Point<CS>(x3, y3));
                return;
            }
        } else {
            const double mx = (x1 + x4) / 2 - x1234, my = (y1 + y4) / 2 - y1234;
            if (mx * mx + my * my <= tolerance) {
                points.push_back(CEL::Point<CS>(x1234, y1234));
                return;
            }
        }
    }
    GetCurve(x1, y1, x12, y12, x123, y123, x1234, y1234, points, level + 1);
    GetCurve(x1234, y1234, x234, y234, x34, y34, x4, y4, points, level + 1);
    points.push_back(CEL::Point<CS>(x4, y4));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
