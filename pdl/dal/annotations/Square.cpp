/*
 * Connects a square annotation to the shared code for box shapes. A table of accessors says where
 * this subtype keeps its interior colour, border effect and rectangle differences. The getters,
 * setters and drawing pass that table, or one accessor from it, to shared functions that do the
 * work; GetInteriorColor alone reads its member directly.
 */
#include "pdl/dal/annotations/Square.h"

#include "pdl/dal/annotations/BoxShapes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Lambdas without captures convert to plain function pointers, and each returns a reference, so
// shared code can write through it as well as read. The initialisers are matched by position and
// must keep the member order of BoxShapeEntries.
const BoxShapeEntries kSquareEntries = {
    [](ADP::Dictionary_Annotation& d) -> std::vector<double>& { return d.Square_IC; },
    [](ADP::Dictionary_Annotation& d) -> ADP::Dictionary_BorderEffectPtr& { return d.Square_BE; },
    [](ADP::Dictionary_Annotation& d) -> ADP::Memory::SwapablePtr<ADP::RectangleDiff>& { return d.Square_RD; }};

} // namespace

Square::Square(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Square);
}

Square::Square(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
               const PDL::RectAltUS& rect, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Square, rect, 1.0, name)
{
}

PDL::RectAltUS Square::GetRect() const
{
    Dict();
    return BoxRect(*this, kSquareEntries);
}

void Square::SetRect(const PDL::RectAltUS& rect)
{
    Dict();
    SetBoxRect(*this, kSquareEntries, rect);
}

bool Square::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                           const CEL::RightAnglesDegs& rotation) const
{
    Dict();
    // The requested appearance state is ignored, so normal, rollover and down all get the same
    // picture.
    DrawBoxShape(*this, kSquareEntries, false, renderer, area, rotation);
    return true;
}

Square::BorderEffect Square::GetBorderEffect() const
{
    Dict();
    return BorderEffectStyleOf(*this, kSquareEntries.effect);
}

void Square::SetBorderEffect(BorderEffect style)
{
    Dict();
    SetBorderEffectStyleOf(*this, kSquareEntries.effect, style);
}

double Square::GetBorderEffectIntensity() const
{
    Dict();
    return BorderEffectIntensityOf(*this, kSquareEntries.effect);
}

void Square::SetBorderEffectIntensity(double intensity)
{
    Dict();
    SetBorderEffectIntensityOf(*this, kSquareEntries.effect, intensity);
}

Annotation::ColorRGB Square::GetInteriorColor() const
{
    // The component count decides: an empty array or one of two numbers yields no colour.
    return InteriorColorOf(Dict().Square_IC);
}

void Square::SetInteriorColor(const ColorRGB& color)
{
    Dict();
    SetInteriorColorOf(*this, kSquareEntries.interior, color);
}

InnerIndent Square::GetInnerIndent() const
{
    Dict();
    return InnerIndentOf(*this, kSquareEntries);
}

void Square::SetInnerIndent(InnerIndent indent)
{
    Dict();
    SetInnerIndentOf(*this, kSquareEntries, indent);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
