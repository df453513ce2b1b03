/*
 * Stores freehand paths in an ink annotation, derives its rectangle from their points and strokes
 * them when there is no appearance stream. The creating constructor and SetPaths run the same
 * check, which also flattens the paths into one point list for the box. GetDrawnRect and
 * RenderMissing work from the stored paths, so SetPaths drops the old appearance to keep the
 * drawing in line with them.
 */
#include "pdl/dal/annotations/Ink.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/annotations/ShapeEntries.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Every point of the paths; no paths or an empty one:
// "PDL::ERR_WRONG_PARAM", and so is a non-finite value.
std::vector<PDL::PointUS> CheckedPoints(const Ink::Paths& paths)
{
    if (paths.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    std::vector<PDL::PointUS> all;
    for (const std::vector<PDL::PointUS>& path : paths) {
        if (path.empty())
            PDL_THROW(ERR_WRONG_PARAM);
        all.insert(all.end(), path.begin(), path.end());
    }
    RequireFinite(all);
    return all;
}

} // namespace

Ink::Ink(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Ink);
}

Ink::Ink(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
         const Paths& paths, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Ink, PDL::RectAltUS(0, 0, 1, 1), 1.0, name)
{
    // The base constructor got a unit rectangle as a placeholder; the box of the checked points
    // replaces it here.
    const std::vector<PDL::PointUS> all = CheckedPoints(paths);
    // A new object is saved whole: no modification step.
    AnnotHandle dict = GetAnnotADP();
    dict->Rect = BoundingBox(all);
    dict->Ink_InkList = paths;
}

PDL::RectAltUS Ink::GetDrawnRect(const CEL::RightAnglesDegs& rotation) const
{
    // The stroke is centred on the path, so half its width lies outside: a margin width of 4 grows
    // the rectangle by 2 on each side.
    const PDL::RectAltUS drawn = Grown(MarkupAnnotation::GetDrawnRect(rotation), MarginWidth(*this) / 2);
    if (!DrawnWithoutAppearance())
        return drawn;
    std::vector<PDL::PointUS> all;
    for (const std::vector<PDL::PointUS>& path : Dict().Ink_InkList)
        all.insert(all.end(), path.begin(), path.end());
    return CoverGeometry(drawn, Grown(BoundingBox(all), MarginWidth(*this) / 2), rotation);
}

bool Ink::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                        const CEL::RightAnglesDegs& rotation) const
{
    using namespace ADP::Content;
    const Paths paths = Dict().Ink_InkList;
    ColorRGB noFill;
    noFill.none = true;
    Operators operators;
    AppendShapeState(operators, GetColor(), noFill, GetBorderLineWidth(), GetBorderDashPattern());
    // Freehand paths of many short segments: miter joins would throw
    // spikes at every turn, as no reader draws ink.
    operators.push_back(new Operator_J(Operator_J::Round));
    operators.push_back(new Operator_j(Operator_j::Round));
    for (const std::vector<PDL::PointUS>& path : paths) {
        // A path of one point is accepted and stored but adds no segment here. Paths of 1 and 3
        // points give one m and two l operators.
        if (path.size() < 2)
            continue;
        operators.push_back(new Operator_m(path[0].x, path[0].y));
        for (std::size_t i = 1; i < path.size(); ++i)
            operators.push_back(new Operator_l(path[i].x, path[i].y));
    }
    // One stroke operator paints the subpaths collected above, each begun by its own m, so
    // separate paths are not joined.
    operators.push_back(new Operator_S());
    DrawOperators(*this, renderer, operators, area, rotation);
    return true;
}

Ink::Paths Ink::GetPaths() const
{
    return Dict().Ink_InkList;
}

void Ink::SetPaths(const Paths& paths)
{
    Dict();
    // The check comes before the appearance is dropped, so that rejected paths leave the
    // annotation as it was.
    const std::vector<PDL::PointUS> all = CheckedPoints(paths);
    DropAppearance(*this);
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    dict->Ink_InkList = paths;
    CoverPoints(*this, all);
    SetModificationDate();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
