/*
 * Connects the polyline annotation to the shape, border effect and colour helpers that do the
 * actual work. Most methods pass the annotation and one of three accessor functions, which tell
 * the helper where the entries lie in the dictionary. Simple getters read the polyline entries
 * directly. Changes to the vertices, endings or rectangle should go through the helpers, because
 * these entries and the appearance depend on each other.
 */
#include "pdl/dal/annotations/PolyLine.h"

#include "pdl/dal/annotations/PolyShapes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Returns a reference, so a helper can write through it as well as read. The same holds for the
// two accessors below.
PolyEntries& Shape(ADP::Dictionary_Annotation& d)
{
    return d.polyLine;
}

ADP::Dictionary_BorderEffectPtr& Effect(ADP::Dictionary_Annotation& d)
{
    return d.polyLine.BE;
}

std::vector<double>& Interior(ADP::Dictionary_Annotation& d)
{
    return d.polyLine.IC;
}

} // namespace

PolyLine::PolyLine(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::PolyLine);
}

PolyLine::PolyLine(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                 const PDL::RectAltUS& rect, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::PolyLine, rect, 1.0, name)
{
}

PolyLine::PolyLine(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                 const std::vector<PDL::PointUS>& points, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::PolyLine, PDL::RectAltUS(0, 0, 1, 1), 1.0, name)
{
    // The base constructor got only a placeholder rectangle; the box of the vertices replaces it
    // here.
    InitPolyShape(*this, Shape, points);
}

PDL::RectAltUS PolyLine::GetRect() const
{
    Dict();
    // With width 2 and an ending the margin is 14, so a stored 10 to 100 is reported as -4 to 114.
    return PolyRect(*this, Shape);
}

void PolyLine::SetRect(const PDL::RectAltUS& rect)
{
    Dict();
    // The reverse of GetRect. With a margin of 14, a rectangle 20 wide would shrink to -8 and is
    // stored as zeros.
    SetPolyRect(*this, Shape, rect);
}

PDL::RectAltUS PolyLine::GetDrawnRect(const CEL::RightAnglesDegs& rotation) const
{
    // The base version is named explicitly, since a plain call would come back to this override
    // without end.
    return PolyDrawnArea(*this, Shape, MarkupAnnotation::GetDrawnRect(rotation), rotation);
}

bool PolyLine::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                            const CEL::RightAnglesDegs& rotation) const
{
    Dict();
    // The appearance argument is left unnamed and unused, so every appearance state gets the same
    // drawing.
    DrawPolyShape(*this, Shape, false, renderer, area, rotation);
    return true;
}

void PolyLine::SetIntent(const COS::NameString& intent)
{
    Dict();
    typedef PolyEntries::IT IT;
    // The list holds the one intent accepted besides the empty name.
    SetPolyIntent(*this, intent, {&IT::polyLineDimension});
}

std::vector<PDL::PointUS> PolyLine::GetPoints() const
{
    // The caller gets a copy, and changes to it reach the annotation only through SetPoints.
    return Dict().polyLine.Vertices;
}

void PolyLine::SetPoints(const std::vector<PDL::PointUS>& points)
{
    Dict();
    SetPolyPoints(*this, Shape, points);
}

std::pair<PolyLine::LineEndingStyle, PolyLine::LineEndingStyle> PolyLine::GetLineEnding() const
{
    const ADP::Dictionary_Annotation::LineEndings& endings = Dict().polyLine.LE;
    // Index 0 is the ending at the first vertex, index 1 the one at the last.
    return {endings[0], endings[1]};
}

void PolyLine::SetLineEnding(LineEndingStyle start, LineEndingStyle end)
{
    Dict();
    SetPolyEndings(*this, Shape, start, end);
}

PolyLine::BorderEffect PolyLine::GetBorderEffect() const
{
    Dict();
    return BorderEffectStyleOf(*this, Effect);
}

void PolyLine::SetBorderEffect(BorderEffect style)
{
    Dict();
    SetBorderEffectStyleOf(*this, Effect, style);
}

double PolyLine::GetBorderEffectIntensity() const
{
    Dict();
    return BorderEffectIntensityOf(*this, Effect);
}

void PolyLine::SetBorderEffectIntensity(double intensity)
{
    Dict();
    SetBorderEffectIntensityOf(*this, Effect, intensity);
}

Annotation::ColorRGB PolyLine::GetInteriorColor() const
{
    return InteriorColorOf(Dict().polyLine.IC);
}

void PolyLine::SetInteriorColor(const ColorRGB& color)
{
    Dict();
    SetInteriorColorOf(*this, Interior, color);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
