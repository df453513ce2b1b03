/*
 * Implements the circle annotation, mostly by passing its own dictionary fields to the helpers it
 * shares with other box shapes. kEntries tells those helpers where /IC, /BE and /RD are kept, and
 * GetRect and SetRect translate between the stored rectangle and the one grown by the cloud
 * margin. The Bezier methods work on something else: they read and rewrite the path in the active
 * appearance stream, without touching /Rect. Such an edit therefore shows only in the stream,
 * while RenderMissing draws from the dictionary values.
 */
#include "pdl/dal/annotations/Circle.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/annotations/BoxShapes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The initialisers must follow the member order of BoxShapeEntries. Each lambda returns a
// reference into the dictionary it is given, which lets the helpers write through it as well as
// read.
const BoxShapeEntries kEntries = {[](ADP::Dictionary_Annotation& d) -> std::vector<double>& { return d.Circle_IC; },
                                  [](ADP::Dictionary_Annotation& d) -> ADP::Dictionary_BorderEffectPtr& {
                                      return d.Circle_BE;
                                  },
                                  [](ADP::Dictionary_Annotation& d) -> ADP::Memory::SwapablePtr<ADP::RectangleDiff>& {
                                      return d.Circle_RD;
                                  }};

} // namespace

Circle::Circle(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Circle);
}

Circle::Circle(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
               const PDL::RectAltUS& rect, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Circle, rect, 1.0, name)
{
}

PDL::RectAltUS Circle::GetRect() const
{
    Dict();
    return BoxRect(*this, kEntries);
}

void Circle::SetRect(const PDL::RectAltUS& rect)
{
    Dict();
    SetBoxRect(*this, kEntries, rect);
}

// The appearance argument is ignored: normal, rollover and down states are drawn alike.
bool Circle::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                           const CEL::RightAnglesDegs& rotation) const
{
    Dict();
    DrawBoxShape(*this, kEntries, true, renderer, area, rotation);
    return true;
}

Circle::BorderEffect Circle::GetBorderEffect() const
{
    Dict();
    return BorderEffectStyleOf(*this, kEntries.effect);
}

void Circle::SetBorderEffect(BorderEffect style)
{
    Dict();
    SetBorderEffectStyleOf(*this, kEntries.effect, style);
}

double Circle::GetBorderEffectIntensity() const
{
    Dict();
    return BorderEffectIntensityOf(*this, kEntries.effect);
}

void Circle::SetBorderEffectIntensity(double intensity)
{
    Dict();
    SetBorderEffectIntensityOf(*this, kEntries.effect, intensity);
}

Annotation::ColorRGB Circle::GetInteriorColor() const
{
    return InteriorColorOf(Dict().Circle_IC);
}

void Circle::SetInteriorColor(const ColorRGB& color)
{
    Dict();
    SetInteriorColorOf(*this, kEntries.interior, color);
}

InnerIndent Circle::GetInnerIndent() const
{
    Dict();
    return InnerIndentOf(*this, kEntries);
}

// The limit is the stored /Rect, not GetRect. If a cloud margin of 14 makes a box 72 wide read as
// 100, left 40 with right 40 is refused.
void Circle::SetInnerIndent(InnerIndent indent)
{
    Dict();
    SetInnerIndentOf(*this, kEntries, indent);
}

std::vector<PDL::PointUS> Circle::GetBezierPoints() const
{
    using namespace ADP::Content;
    Dict();
    Operators operators;
    LoadActiveAppearance(*this, operators);
    std::vector<PDL::PointUS> points;
    auto it = FirstMove(operators);
    if (it == operators.end())
        return points;
    const Operator_m& move = static_cast<const Operator_m&>(**it);
    points.emplace_back(move.X, move.Y);
    // The null test comes before the type test, so an empty entry ends in the structure error
    // instead of being dereferenced. A path of `m`, four `c` and `h` yields 1 + 4 * 3 = 13 points;
    // one that goes straight from its curves to a painting operator, without `h`, throws.
    for (++it; it != operators.end() && !(*it && (*it)->Type == OperatorType::h); ++it) {
        if (!*it || (*it)->Type != OperatorType::c)
            PDL_THROW(ERR_PDF_STRUCTURE);
        const Operator_c& curve = static_cast<const Operator_c&>(**it);
        points.emplace_back(curve.X1, curve.Y1);
        points.emplace_back(curve.X2, curve.Y2);
        points.emplace_back(curve.X3, curve.Y3);
    }
    return points;
}

void Circle::SetBezierPoints(const std::vector<PDL::PointUS>& points)
{
    using namespace ADP::Content;
    Dict();
    // The empty test has to come first: size() - 1 would wrap round to the largest unsigned value,
    // which is divisible by 3 and would pass. Sizes 1, 4 and 13 are accepted, 12 is not. This
    // check also guarantees that curve(i) finds points i + 1 and i + 2.
    if (points.empty() || (points.size() - 1) % 3 != 0)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint64_t>(points.size()));
    RequireFinite(points);
    Operators operators;
    const FormHandle form = LoadActiveAppearance(*this, operators);
    // Keeps the form pinned until the changed operators have been saved.
    const ADP::Memory::AutoLockPtr pin(form);
    const auto curve = [&](std::size_t i) {
        return new Operator_c(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                              points[i + 2].y);
    };
    auto it = FirstMove(operators);
    if (it == operators.end()) {
        // The new path goes in front of everything, in the order given.
        auto front = operators.insert(operators.begin(), new Operator_m(points[0].x, points[0].y));
        for (std::size_t i = 1; i < points.size(); i += 3)
            front = operators.insert(std::next(front), curve(i));
    } else {
        Operator_m& move = static_cast<Operator_m&>(**it);
        move.X = points[0].x;
        move.Y = points[0].y;
        ++it;
        // Given `m c c h` and 13 points, the first two groups replace the old curves and the other
        // two go in before `h`. After an insert `it` must still stand on `h`, so that the groups
        // keep their order; this relies on a container whose insert leaves iterators valid, as a
        // linked list does.
        for (std::size_t i = 1; i < points.size(); i += 3) {
            if (it == operators.end()) {
                operators.push_back(curve(i));
            } else if (*it && (*it)->Type == OperatorType::c) {
                Operator* old = *it;
                *it = curve(i);
                // Overwriting the entry does not free the operator it pointed to, so that is done
                // by hand.
                delete old;
                ++it;
            } else {
                operators.insert(it, curve(i));
            }
        }
    }
    // Until this call only the operator list in memory has changed, so an exception further up
    // leaves the stream as it was.
    SaveFormOperators(*GetCore(), form, operators);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
