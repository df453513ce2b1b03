/*
 * Binds the shared shape helpers to the polygon entries of the annotation dictionary. Small
 * accessor functions are passed to the helpers as pointers, and most public methods do little more
 * than forward with the right one. Changing points or endings drops the appearance, after which
 * RenderMissing can draw the outline from the entries. GetCloudPath goes the other way and reads
 * its numbers from the operators of the active appearance stream.
 */
#include "pdl/dal/annotations/Polygon.h"

#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/annotations/PolyShapes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

PolyEntries& PolygonShape(ADP::Dictionary_Annotation& d)
{
    return d.polygon;
}

// PolyMargin reads this same /BE, so changing the effect through this accessor also changes what
// GetRect returns, while the stored /Rect stays.
ADP::Dictionary_BorderEffectPtr& PolygonEffect(ADP::Dictionary_Annotation& d)
{
    return d.polygon.BE;
}

std::vector<double>& PolygonInterior(ADP::Dictionary_Annotation& d)
{
    return d.polygon.IC;
}

} // namespace

Polygon::Polygon(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Polygon);
}

Polygon::Polygon(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                 const PDL::RectAltUS& rect, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Polygon, rect, 1.0, name)
{
}

// The unit rectangle is a placeholder for the base constructor; InitPolyShape replaces it with the
// vertices' box.
Polygon::Polygon(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                 const std::vector<PDL::PointUS>& points, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Polygon, PDL::RectAltUS(0, 0, 1, 1), 1.0, name)
{
    InitPolyShape(*this, PolygonShape, points);
}

// The result depends on more than /Rect: with width 1 and no cloudy border, adding a first ending
// moves each side out by 7 although /Rect is unchanged.
PDL::RectAltUS Polygon::GetRect() const
{
    Dict();
    return PolyRect(*this, PolygonShape);
}

void Polygon::SetRect(const PDL::RectAltUS& rect)
{
    Dict();
    SetPolyRect(*this, PolygonShape, rect);
}

PDL::RectAltUS Polygon::GetDrawnRect(const CEL::RightAnglesDegs& rotation) const
{
    // The base result is the starting area; the qualified call keeps it from coming back to this
    // override.
    return PolyDrawnArea(*this, PolygonShape, MarkupAnnotation::GetDrawnRect(rotation), rotation);
}

bool Polygon::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                            const CEL::RightAnglesDegs& rotation) const
{
    Dict();
    // The flag closes the outline from the last vertex back to the first.
    DrawPolyShape(*this, PolygonShape, true, renderer, area, rotation);
    // Also returned when there were too few vertices to paint anything.
    return true;
}

void Polygon::SetIntent(const COS::NameString& intent)
{
    Dict();
    typedef PolyEntries::IT IT;
    SetPolyIntent(*this, intent, {&IT::polygonCloud, &IT::polygonDimension});
}

std::vector<PDL::PointUS> Polygon::GetPoints() const
{
    return Dict().polygon.Vertices;
}

void Polygon::SetPoints(const std::vector<PDL::PointUS>& points)
{
    Dict();
    SetPolyPoints(*this, PolygonShape, points);
}

std::pair<Polygon::LineEndingStyle, Polygon::LineEndingStyle> Polygon::GetLineEnding() const
{
    const ADP::Dictionary_Annotation::LineEndings& endings = Dict().polygon.LE;
    return {endings[0], endings[1]};
}

void Polygon::SetLineEnding(LineEndingStyle start, LineEndingStyle end)
{
    Dict();
    SetPolyEndings(*this, PolygonShape, start, end);
}

Polygon::BorderEffect Polygon::GetBorderEffect() const
{
    Dict();
    return BorderEffectStyleOf(*this, PolygonEffect);
}

void Polygon::SetBorderEffect(BorderEffect style)
{
    Dict();
    SetBorderEffectStyleOf(*this, PolygonEffect, style);
}

double Polygon::GetBorderEffectIntensity() const
{
    Dict();
    return BorderEffectIntensityOf(*this, PolygonEffect);
}

// Leaves the style alone: while it is not the cloudy one, the margin stays 0 whatever the
// intensity.
void Polygon::SetBorderEffectIntensity(double intensity)
{
    Dict();
    SetBorderEffectIntensityOf(*this, PolygonEffect, intensity);
}

Annotation::ColorRGB Polygon::GetInteriorColor() const
{
    return InteriorColorOf(Dict().polygon.IC);
}

// Keeps /AP, unlike SetPoints and SetLineEnding; the colour is used when the shape is drawn from
// its entries.
void Polygon::SetInteriorColor(const ColorRGB& color)
{
    Dict();
    SetInteriorColorOf(*this, PolygonInterior, color);
}

std::vector<Polygon::ArrayOfDoubles> Polygon::GetCloudPath() const
{
    using namespace ADP::Content;
    Dict();
    Operators operators;
    LoadActiveAppearance(*this, operators);
    std::vector<ArrayOfDoubles> path;
    auto it = FirstMove(operators);
    // The iterator points into the local operator list, so the list must stay unchanged until the
    // loop is done.
    if (it == operators.end())
        return path;
    const Operator_m& move = static_cast<const Operator_m&>(**it);
    path.push_back({move.X, move.Y});
    // Null operators are tolerated, and without an "h" the loop runs to the end of the stream. For
    // m, c, l, c, h the path gets three entries of 2, 6 and 6 numbers.
    for (++it; it != operators.end() && !(*it && (*it)->Type == OperatorType::h); ++it) {
        if (!*it || (*it)->Type != OperatorType::c)
            continue;
        // The cast relies on the Type test just above, as the list holds base pointers.
        const Operator_c& c = static_cast<const Operator_c&>(**it);
        path.push_back({c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3});
    }
    return path;
}

// The parameter is unnamed because its value is ignored; a later GetCloudPath does not give it
// back.
void Polygon::SetCloudPath(std::vector<ArrayOfDoubles>)
{
    Dict();
    DropAppearance(*this);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
