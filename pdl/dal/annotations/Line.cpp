/*
 * Reads, changes and draws the entries of a line annotation. Setters with restricted input test it
 * before anything is marked or written, and many of them then go through Change, which marks the
 * dictionary, writes and stamps the date. The reported rectangle includes room for the endings or
 * a thick stroke, so GetRect and SetRect apply the same margin in opposite directions.
 * RenderMissing builds path operators from the stored segment, colours, border and endings, and
 * depends on CreateLEOps for the ending shapes.
 */
#include "pdl/dal/annotations/Line.h"

#include <algorithm>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/pages/Dictionary_Measure.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/ShapeEntries.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation Dict_;

std::vector<PDL::PointUS> Ends(const PDL::SegmentUS& segment)
{
    return {PDL::PointUS(segment.x1, segment.y1), PDL::PointUS(segment.x2, segment.y2)};
}

// One ending is enough: the margin is then applied on all sides, not just at the end that carries
// the shape.
bool HasEnding(const Dict_& dict)
{
    return dict.Line_LE[0] != Line::LineEndingStyle::None || dict.Line_LE[1] != Line::LineEndingStyle::None;
}

// The steps of a change once it is tested: the dictionary marked, the
// write, /M stamped.
template <class Write>
void Change(Line& line, Write write)
{
    Annotation::AnnotHandle dict = line.GetAnnotADP();
    dict.MarkModified();
    write(*dict.operator->());
    line.SetModificationDate();
}

// A leader line length that cannot be below 0.
void RequireLength(double length)
{
    // The finite test has to come first, because NaN is not below 0 and would pass the comparison.
    RequireFinite({length});
    if (length < 0)
        PDL_THROW(ERR_WRONG_PARAM);
}

// The caption offset holds nothing or a horizontal and a vertical value.
void CheckCaptionOffset(const Dict_& dict)
{
    if (!dict.Line_CO.empty() && dict.Line_CO.size() != 2)
        PDL_THROW(ERR_INCONSISTENCY);
}

} // namespace

Line::Line(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Line);
}

Line::Line(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
           const PDL::RectAltUS& rect, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Line, rect, 1.0, name)
{
}

Line::Line(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
           const PDL::SegmentUS& segment, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Line, PDL::RectAltUS(0, 0, 1, 1), 1.0, name)
{
    RequireFinite({segment.x1, segment.y1, segment.x2, segment.y2});
    // Only a segment without any extent fails. A horizontal or vertical one passes and gives a box
    // of zero height or width, which GetRect widens when it reports it.
    if (segment.x2 - segment.x1 == 0 && segment.y2 - segment.y1 == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    // A new object is saved whole: no modification step.
    AnnotHandle dict = GetAnnotADP();
    dict->Rect = BoundingBox(Ends(segment));
    dict->Line_L = segment;
}

PDL::RectAltUS Line::GetRect() const
{
    const Dict_& dict = Dict();
    const PDL::RectAltUS r = dict.Rect;
    const double c = MarginWidth(*this);
    // The margin is 7 widths on each side, so a width of 2 grows the rectangle by 14.
    if (HasEnding(dict))
        return Grown(r, 7 * c);
    PDL::RectAltUS result = r;
    // The widened side keeps its centre and becomes exactly c long. With c = 4 and x from 10 to
    // 12, e is 1 and the result runs from 9 to 13; the same corners stored inverted, 12 and 10,
    // give e = 3 and again 9 to 13.
    if (c > r.x2 - r.x1) {
        const double e = (c - (r.x2 - r.x1)) / 2;
        result.x1 = std::min(r.x1 - e, r.x2 + e);
        result.x2 = std::max(r.x1 - e, r.x2 + e);
        result.y1 = std::min(r.y1, r.y2);
        // The height is looked at only when the width is sufficient, so at most one axis is
        // widened. With c = 2, a box 100 wide and flat at y = 5 is reported from y = 4 to 6.
        result.y2 = std::max(r.y1, r.y2);
    } else if (c > r.y2 - r.y1) {
        const double e = (c - (r.y2 - r.y1)) / 2;
        result.y1 = std::min(r.y1 - e, r.y2 + e);
        result.y2 = std::max(r.y1 - e, r.y2 + e);
        result.x1 = std::min(r.x1, r.x2);
        result.x2 = std::max(r.x1, r.x2);
    }
    return result;
}

void Line::SetRect(const PDL::RectAltUS& rect)
{
    const Dict_& dict = Dict();
    RequireFinite({rect.x1, rect.y1, rect.x2, rect.y2});
    if (!HasEnding(dict)) {
        Annotation::SetRect(rect);
        return;
    }
    // This takes off what GetRect adds, so a rectangle large enough reads back as given: with
    // width 1, x from 0 to 100 is stored as 7 to 93 and reported as 0 to 100.
    Annotation::SetRect(Grown(rect, -7 * MarginWidth(*this)));
}

PDL::RectAltUS Line::GetDrawnRect(const CEL::RightAnglesDegs& rotation) const
{
    const PDL::RectAltUS drawn = MarkupAnnotation::GetDrawnRect(rotation);
    if (!DrawnWithoutAppearance())
        return drawn;
    const Dict_& dict = Dict();
    const double c = MarginWidth(*this);
    // The room is measured from the segment itself, not from /Rect: 7 widths where an ending is
    // drawn, otherwise the half width by which the stroke reaches past the line.
    return CoverGeometry(drawn, Grown(BoundingBox(Ends(dict.Line_L)), HasEnding(dict) ? 7 * c : c / 2), rotation);
}

bool Line::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                         const CEL::RightAnglesDegs& rotation) const
{
    using namespace ADP::Content;
    Dict();
    const ColorRGB stroke = GetColor(), fill = GetInteriorColor();
    const double w = GetBorderLineWidth();
    const PDL::SegmentUS line = GetCoordinates();
    const std::pair<LineEndingStyle, LineEndingStyle> endings = GetLineEnding();
    Operators operators;
    AppendShapeState(operators, stroke, fill, w, GetBorderDashPattern());
    operators.push_back(new Operator_m(line.x1, line.y1));
    operators.push_back(new Operator_l(line.x2, line.y2));
    operators.push_back(new Operator_S());
    const PDL::PointC start(line.x1, line.y1), end(line.x2, line.y2);
    // CreateLEOps rejects a width that is not above 0, so a border width of 0 sizes the endings as
    // 1 while the line state still gets the 0.
    const double size = w == 0 ? 1.0 : w;
    // Each shape points from the opposite end towards its own, so the points are swapped for the
    // start ending and both face outwards.
    CreateLEOps(end, start, endings.first, stroke, fill, size, operators);
    CreateLEOps(start, end, endings.second, stroke, fill, size, operators);
    DrawOperators(*this, renderer, operators, area, rotation);
    return true;
}

void Line::SetIntent(const COS::NameString& intent)
{
    Dict();
    typedef Dict_::Line::IT IT;
    if (!intent.empty() && intent != IT::lineArrow && intent != IT::lineDimension)
        PDL_THROW(ERR_WRONG_PARAM, COS::NameConvert(intent));
    MarkupAnnotation::SetIntent(intent);
}

PDL::SegmentUS Line::GetCoordinates() const
{
    return Dict().Line_L;
}

void Line::SetCoordinates(const PDL::SegmentUS& segment)
{
    const PDL::SegmentUS current = Dict().Line_L;
    RequireFinite({segment.x1, segment.y1, segment.x2, segment.y2});
    // An unchanged segment returns before the appearance is dropped, so setting the same
    // coordinates keeps an existing stream.
    if (current.x1 == segment.x1 && current.y1 == segment.y1 && current.x2 == segment.x2 &&
        current.y2 == segment.y2)
        return;
    DropAppearance(*this);
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    dict->Line_L = segment;
    // The rectangle is extended after the new segment is stored, and only the bare end points are
    // passed; the room for width and endings is added when the rectangle is read.
    CoverPoints(*this, Ends(segment));
    SetModificationDate();
}

std::pair<Line::LineEndingStyle, Line::LineEndingStyle> Line::GetLineEnding() const
{
    const Dict_::LineEndings& endings = Dict().Line_LE;
    return {endings[0], endings[1]};
}

void Line::SetLineEnding(LineEndingStyle start, LineEndingStyle end)
{
    Dict();
    DropAppearance(*this);
    if (GetLineEnding() == std::make_pair(start, end))
        return;
    Change(*this, [&](Dict_& d) { d.Line_LE = {{start, end}}; });
}

Annotation::ColorRGB Line::GetInteriorColor() const
{
    return InteriorColorOf(Dict().Line_IC);
}

void Line::SetInteriorColor(const ColorRGB& color)
{
    Dict();
    // The lambda tells the shared helper which entry of the dictionary holds this kind's interior
    // colour.
    SetInteriorColorOf(*this, [](Dict_& d) -> std::vector<double>& { return d.Line_IC; }, color);
}

PDL::UserSpace::Unit Line::GetLeaderLineLength() const
{
    return Dict().Line_LL;
}

void Line::SetLeaderLineLength(PDL::UserSpace::Unit length)
{
    Dict();
    // Only finiteness is tested, so a negative leader line length is stored as given, unlike the
    // extension and the offset.
    RequireFinite({length});
    Change(*this, [&](Dict_& d) { d.Line_LL = length; });
}

PDL::UserSpace::Unit Line::GetLeaderLineExtensionLength() const
{
    return Dict().Line_LLE;
}

void Line::SetLeaderLineExtensionLength(PDL::UserSpace::Unit length)
{
    Dict();
    RequireLength(length);
    Change(*this, [&](Dict_& d) { d.Line_LLE = length; });
}

double Line::GetLeaderLineOffsetLength() const
{
    const ADP::Memory::SwapablePtr<ADP::Number> offset = Dict().Line_LLO;
    return offset.IsEmpty() ? 0.0 : offset->GetAsDouble();
}

void Line::SetLeaderLineOffsetLength(double length)
{
    Dict();
    RequireLength(length);
    // A new number object takes the entry's place; the one held before is not edited.
    Change(*this, [&](Dict_& d) { d.Line_LLO = ADP::Memory::SwapablePtr<ADP::Number>(new ADP::Number(length)); });
}

bool Line::GetDisplayCaption() const
{
    return Dict().Line_Cap;
}

void Line::SetDisplayCaption(bool display)
{
    Dict();
    Change(*this, [&](Dict_& d) { d.Line_Cap = display; });
}

Line::CaptionPositioning Line::GetCaptionPositioning() const
{
    return Dict().Line_CP;
}

void Line::SetCaptionPositioning(CaptionPositioning positioning)
{
    if (Dict().Line_CP == positioning)
        return;
    Change(*this, [&](Dict_& d) { d.Line_CP = positioning; });
}

double Line::GetCaptionOffset(bool horizontal) const
{
    const Dict_& dict = Dict();
    // The count is tested before indexing, so that element 1 exists whenever the array is not
    // empty.
    CheckCaptionOffset(dict);
    return dict.Line_CO.empty() ? 0.0 : dict.Line_CO[horizontal ? 0 : 1];
}

void Line::SetCaptionOffset(double offset, bool horizontal)
{
    CheckCaptionOffset(Dict());
    RequireFinite({offset});
    // Both values are created together to keep the count at 0 or 2. Without /CO, a vertical offset
    // of 5 stores 0 and 5; a horizontal offset of 3 set afterwards gives 3 and 5.
    Change(*this, [&](Dict_& d) {
        if (d.Line_CO.empty())
            d.Line_CO = {0.0, 0.0};
        d.Line_CO[horizontal ? 0 : 1] = offset;
    });
}

COS::NameString Line::GetMeasure() const
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Measure> measure = Dict().Line_Measure;
    return measure.IsEmpty() ? COS::NameConvert("RL") : measure->Subtype;
}

void Line::SetMeasure(const COS::NameString& measure)
{
    Dict();
    if (measure.empty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // GetMeasure answers "RL" when there is no measure, so setting "RL" then ends here without
    // marking anything.
    if (measure == GetMeasure())
        return;
    AnnotHandle dict = GetAnnotADP();
    ADP::Memory::SwapablePtr<ADP::Dictionary_Measure> held = dict->Line_Measure;
    if (measure == COS::NameConvert("RL")) {
        // An indirect measure is an object of its own in the document and is deleted there before
        // the entry is cleared; a direct one goes with the entry.
        if (!held.IsEmpty() && held.IsIndirect())
            GetCore()->DocumentADP.DeleteObject(held);
        dict.MarkModified();
        dict->Line_Measure = ADP::Memory::SwapablePtr<ADP::Dictionary_Measure>();
        return;
    }
    // The object that is marked is the one that will change. An indirect measure is edited in
    // place, so the annotation's dictionary stays unmarked; otherwise a new direct measure is put
    // into the dictionary, which is marked instead.
    if (!held.IsEmpty() && held.IsIndirect()) {
        held.MarkModified();
    } else {
        dict.MarkModified();
        held = ADP::Memory::SwapablePtr<ADP::Dictionary_Measure>(new ADP::Dictionary_Measure());
        dict->Line_Measure = held;
    }
    // Both branches end here, with held referring to the measure that the entry uses.
    held->Subtype = measure;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
