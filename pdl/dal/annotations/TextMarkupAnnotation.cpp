/*
 * Turns quadrilaterals of text into content operators for fills, underlines, strike-outs and
 * squiggles. NewAppStm saves them as a form relative to /Rect, while DrawMarking runs them at once
 * in user space. Both rely on AppendPaths for the lines, so the two ways of drawing share one
 * geometry. ChangeColor and ChangeOpacity walk the existing appearances, editing each form in
 * place or calling Regenerate, and write the dictionary entry last. Points are held as P0 P1 P2 P3
 * in memory and are reordered only when /QuadPoints is read or written.
 */
#include "pdl/dal/annotations/TextMarkupAnnotation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <boost/make_shared.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/annotations/ShapeEntries.h"
#include "pdl/dal/rendering/RenderRun.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef Annotation::FormHandle FormHandle;
typedef std::array<PDL::PointUS, 4> Quad;

// The periods of one wave: a quadrilateral longer than this many periods
// (a crafted file) keeps a wave of this length.
const std::size_t kMaxPeriods = 65536;

PDL::PointUS Add(const PDL::PointUS& a, const PDL::PointUS& b) { return PDL::PointUS(a.x + b.x, a.y + b.y); }
PDL::PointUS Sub(const PDL::PointUS& a, const PDL::PointUS& b) { return PDL::PointUS(a.x - b.x, a.y - b.y); }
PDL::PointUS Scale(const PDL::PointUS& a, double k) { return PDL::PointUS(a.x * k, a.y * k); }
double Length(const PDL::PointUS& a) { return std::hypot(a.x, a.y); }

// Subtracting the origin makes the point relative to the form's lower-left corner; an origin of
// (0, 0) leaves it in user space.
void MoveTo(Operators& operators, const PDL::PointUS& point, const PDL::PointUS& origin)
{
    operators.push_back(new Operator_m(point.x - origin.x, point.y - origin.y));
}

void LineTo(Operators& operators, const PDL::PointUS& point, const PDL::PointUS& origin)
{
    operators.push_back(new Operator_l(point.x - origin.x, point.y - origin.y));
}

// /QuadPoints keeps each quadrilateral as P3 P2 P0 P1.
Quad Stored(const Quad& quad) { return Quad{{quad[3], quad[2], quad[0], quad[1]}}; }
// The inverse of Stored: from P3 P2 P0 P1, the indices 2, 3, 1, 0 give back P0 P1 P2 P3. The two
// must change together.
Quad Read(const Quad& stored) { return Quad{{stored[2], stored[3], stored[1], stored[0]}}; }

std::vector<Quad> StoredList(const QuadPointsUS& quads)
{
    std::vector<Quad> stored;
    stored.reserve(quads.size());
    for (const Quad& quad : quads)
        stored.push_back(Stored(quad));
    return stored;
}

// The line along the foot, lifted by half the width on both sides.
void UnderlinePath(Operators& operators, const Quad& q, double width, const PDL::PointUS& origin)
{
    PDL::PointUS a = q[0], b = q[1];
    const double half = width * 0.5;
    const double side = Length(Sub(q[3], q[0]));
    // A zero side would divide by zero, so the line then stays on the foot itself. With width 2
    // and a side of 10 the factor is 0.1, which lifts the line by 1, and the stroke's lower edge
    // rests on the foot.
    if (width != 0 && side != 0) {
        a = Add(q[0], Scale(Sub(q[3], q[0]), half / side));
        b = Add(q[1], Scale(Sub(q[2], q[1]), half / side));
    }
    MoveTo(operators, a, origin);
    LineTo(operators, b, origin);
}

// Through the middles of the sides, or at half the font's top when the
// text line's font box is known.
void StrikeOutPath(Operators& operators, const Quad& q, const TextMarkupAnnotation::FontExtents& pairs,
                   std::size_t index, const PDL::PointUS& origin)
{
    // The middles are the fallback for a flat quadrilateral, an empty list, or a pair whose two
    // values are equal.
    PDL::PointUS a = Scale(Add(q[0], q[3]), 0.5), b = Scale(Add(q[1], q[2]), 0.5);
    if (Length(Sub(q[3], q[0])) != 0 && !pairs.empty()) {
        // Pairs run parallel to the quadrilaterals, and at() throws if the index has no pair.
        // NewAppStm checks the two counts beforehand.
        const auto& pair = pairs.at(index);
        if (pair.first != pair.second) {
            // The factor is a share of the side, not a length: a top of 0.8 gives 0.4, so on a
            // side 10 high the line runs 4 above the foot.
            const double s = pair.second * 0.5;
            a = Add(q[0], Scale(Sub(q[3], q[0]), s));
            b = Add(q[1], Scale(Sub(q[2], q[1]), s));
        }
    }
    MoveTo(operators, a, origin);
    LineTo(operators, b, origin);
}

// A zigzag between the heights `step` and 2 `step` above the foot, one
// period `period` long, starting half a period before P0.
void SquigglyPath(Operators& operators, const Quad& q, double period, double step, const PDL::PointUS& origin)
{
    const PDL::PointUS u = Sub(q[1], q[0]), v = Sub(q[3], q[0]);
    const double lu = Length(u), lv = Length(v);
    // Both lengths are divisors below, so a quadrilateral without length or height adds no
    // operators.
    if (lu == 0 || lv == 0)
        return;
    // Both vectors follow the quadrilateral's own sides, so the wave turns and slants with the
    // text.
    const PDL::PointUS up = Scale(v, step / lv), along = Scale(u, period / lu);
    MoveTo(operators, Add(q[0], Scale(up, 2)), origin);
    // Each pass adds a low point and a high point. For a length of 10 and a period of 4, the low
    // points lie at -2, 2 and 6 and the high points at 0, 4 and 8; the loop ends there because 10
    // is not more than 12.
    for (std::size_t j = 0; j < kMaxPeriods; ++j) {
        // The subtraction is done in double, so j = 0 gives -0.5 and does not wrap around as an
        // unsigned value would.
        LineTo(operators, Add(Add(q[0], Scale(along, j - 0.5)), up), origin);
        LineTo(operators, Add(Add(q[0], Scale(along, static_cast<double>(j))), Scale(up, 2)), origin);
        if (!(lu > period * (j + 1)))
            break;
    }
}

// The subpaths of `marking` over every quadrilateral, drawn with `width`.
void AppendPaths(Operators& operators, TextMarkupAnnotation::Marking marking, const QuadPointsUS& quads,
                 const TextMarkupAnnotation::FontExtents& pairs, double width, const PDL::PointUS& origin)
{
    typedef TextMarkupAnnotation::Marking Marking;
    // A width of 0 gets the same wave as a width of 1, since a period of 0 would never advance
    // along the foot.
    const double period = width == 0 ? 4 : 4 * width, step = width == 0 ? 1 : width;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const Quad& q = quads[i];
        switch (marking) {
        case Marking::Fill:
            MoveTo(operators, q[0], origin);
            for (std::size_t k = 1; k < 4; ++k)
                LineTo(operators, q[k], origin);
            operators.push_back(new Operator_h());
            break;
        case Marking::Underline: UnderlinePath(operators, q, width, origin); break;
        case Marking::StrikeOut: StrikeOutPath(operators, q, pairs, i, origin); break;
        case Marking::Squiggly: SquigglyPath(operators, q, period, step, origin); break;
        }
    }
}

// A quadrilateral bulges out past its ends, as viewers draw a highlight
// without an appearance stream: by this share of its height at most.
const double kHighlightBulge = 3.0 / 16;

// Each quadrilateral with its two ends curved outwards (controls a quarter
// of its height out), as viewers draw a highlight of their own.
void AppendRoundedFills(Operators& operators, const QuadPointsUS& quads)
{
    // These fills are drawn straight in user space, so nothing is subtracted from the points.
    const PDL::PointUS origin(0, 0);
    for (const Quad& q : quads) {
        const PDL::PointUS along = Sub(q[1], q[0]);
        const double length = Length(along), height = Length(Sub(q[3], q[0]));
        MoveTo(operators, q[0], origin);
        LineTo(operators, q[1], origin);
        // Without a length there is no outward direction, and without a height there is no bulge,
        // so straight sides are used and the division below is avoided.
        if (length == 0 || height == 0) {
            LineTo(operators, q[2], origin);
            LineTo(operators, q[3], origin);
        } else {
            // A cubic curve whose two controls lie equally far out reaches three quarters of that
            // distance. For a height of 16 the controls are 4 out and the curve reaches 3, which
            // is kHighlightBulge times the height. Changing the quarter here means changing that
            // constant too, or GetDrawnRect no longer fits.
            const PDL::PointUS out = Scale(along, height / 4 / length);
            const PDL::PointUS a = Add(q[1], out), b = Add(q[2], out), c = Sub(q[3], out), d = Sub(q[0], out);
            operators.push_back(new Operator_c(a.x, a.y, b.x, b.y, q[2].x, q[2].y));
            LineTo(operators, q[3], origin);
            operators.push_back(new Operator_c(c.x, c.y, d.x, d.y, q[0].x, q[0].y));
        }
        operators.push_back(new Operator_h());
    }
}

// `g`/`rg` for a fill, `G`/`RG` for a stroke; other than one or three
// values: "PDL::ERR_INCONSISTENCY" with the count.
Operator* NewColor(const std::vector<double>& c, bool stroke)
{
    if (c.size() == 1)
        return stroke ? static_cast<Operator*>(new Operator_G(c[0])) : new Operator_g(c[0]);
    if (c.size() == 3)
        return stroke ? static_cast<Operator*>(new Operator_RG(c[0], c[1], c[2])) : new Operator_rg(c[0], c[1], c[2]);
    PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint64_t>(c.size()));
}

// Stroke and fill colours are separate in the graphics state, so only the operators of the side
// the marking paints with are matched. Colour space selections count as well, because a left-over
// one would reset the colour.
bool IsColorOperator(OperatorType type, bool stroke)
{
    if (stroke)
        return type == OperatorType::CS || type == OperatorType::SC || type == OperatorType::SCN ||
               type == OperatorType::G || type == OperatorType::RG || type == OperatorType::K;
    return type == OperatorType::cs || type == OperatorType::sc || type == OperatorType::scn ||
           type == OperatorType::g || type == OperatorType::rg || type == OperatorType::k;
}

// NaN fails both comparisons and is therefore refused.
bool IsMarkupOpacity(double opacity) { return opacity >= 0 && opacity <= 1; }

} // namespace

TextMarkupAnnotation::TextMarkupAnnotation(const AnnotHandle& annotation, const PageHandle& page,
                                           const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    if (!AnnotIsTextMarkup(annotation))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint32_t>(GetType()));
}

// The rectangle passed to the base is a placeholder that the body replaces with the real bounds.
TextMarkupAnnotation::TextMarkupAnnotation(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation,
                                           const PageHandle& page, Type type, const QuadPointsUS& quads,
                                           double opacity, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, type, PDL::RectAltUS(0, 0, 1, 1), opacity, name)
{
    if (quads.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // The points are checked before the bounds are taken, so no NaN or infinity reaches /Rect or
    // /QuadPoints.
    QuadPointsCheckFinite(quads);
    ADP::Dictionary_Annotation& dict = Dict();
    dict.Rect = QuadPointsBounds(quads);
    dict.TextMarkup_QuadPoints = StoredList(quads);
}

QuadPointsUS TextMarkupAnnotation::GetQuadPoints() const
{
    const std::vector<Quad>& stored = Dict().TextMarkup_QuadPoints;
    if (stored.empty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    QuadPointsUS quads;
    quads.reserve(stored.size());
    for (const Quad& quad : stored)
        quads.push_back(Read(quad));
    return quads;
}

void TextMarkupAnnotation::SetQuadPoints(const QuadPointsUS& quads)
{
    Dict();
    if (quads.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // The comparison comes before any write, so setting equal points keeps the appearance and the
    // modification date. GetQuadPoints also raises the error for an annotation that has no points
    // stored.
    if (QuadPointsEqual(GetQuadPoints(), quads))
        return;
    QuadPointsCheckFinite(quads);
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    // The old appearance shows the marking at the old points, so it cannot be kept.
    handle->AP = ADP::Dictionary_AppearancePtr();
    // A rectangle that already holds the new points is left alone, even if it is larger than their
    // bounds.
    if (!QuadPointsInside(GetRect(), quads))
        handle->Rect = QuadPointsBounds(quads);
    handle->TextMarkup_QuadPoints = StoredList(quads);
    SetModificationDate();
}

PDL::RectAltUS TextMarkupAnnotation::GetDrawnRect(const CEL::RightAnglesDegs& rotation) const
{
    const PDL::RectAltUS drawn = MarkupAnnotation::GetDrawnRect(rotation);
    // The empty test keeps GetQuadPoints from throwing here; such an annotation just has the
    // base's rectangle.
    if (Dict().TextMarkup_QuadPoints.empty() || !DrawnWithoutAppearance())
        return drawn;
    // The lines drawn are 1 wide; a squiggle starts half a period (2) before
    // its quadrilateral; a highlight bulges out at its ends.
    const QuadPointsUS quads = GetQuadPoints();
    const Type type = GetType();
    // Half the line width is 0.5. A squiggle adds the 2 units by which its first low point
    // precedes P0, giving 2.5.
    double margin = type == Type::Squiggly ? 2.5 : 0.5;
    if (type == Type::Highlight) {
        margin = 0;
        // The tallest quadrilateral decides the margin for all of them: heights of 16 and 32 give
        // 3 and 6, so 6 is used.
        for (const Quad& q : quads)
            margin = std::max(margin, kHighlightBulge * Length(Sub(q[3], q[0])));
    }
    return CoverGeometry(drawn, Grown(QuadPointsBounds(quads), margin), rotation);
}

FormHandle TextMarkupAnnotation::NewAppStm(Marking marking, const QuadPointsUS& quads, const FontExtents& pairs,
                                          PDL::UserSpace::Unit width, const LineDashPattern& dash,
                                          const ColorRGB& color, double opacity) const
{
    const bool line = marking != Marking::Fill;
    if (quads.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Only a strike-out reads the pairs, so their count does not matter for the other markings.
    if (marking == Marking::StrikeOut && !pairs.empty() && pairs.size() != quads.size())
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint64_t>(pairs.size()), static_cast<std::uint64_t>(quads.size()));
    // A fill skips these checks, as it uses neither width nor dash. The negated comparisons also
    // catch NaN, which a plain test for less than 0 would let through.
    if (line) {
        // NaN and infinities would make content no reader takes.
        if (!(width >= 0) || !std::isfinite(width))
            PDL_THROW(ERR_WRONG_PARAM, width);
        bool zeros = true;
        for (double value : dash.DashArray) {
            if (!(value >= 0) || !std::isfinite(value))
                PDL_THROW(ERR_WRONG_PARAM);
            zeros = zeros && value == 0;
        }
        // An empty array leaves zeros true, yet it means a solid line and is allowed, hence the
        // separate test for emptiness.
        if (!dash.DashArray.empty() && zeros)
            PDL_THROW(ERR_WRONG_PARAM);
        if (dash.DashPhase != 0)
            PDL_THROW(ERR_WRONG_PARAM, dash.DashPhase);
    }
    if (color.none)
        PDL_THROW(ERR_WRONG_PARAM);
    if (!IsMarkupOpacity(opacity))
        PDL_THROW(ERR_WRONG_PARAM, opacity);

    FormHandle form(new ADP::Stream_XObject_Form());
    // For a /Rect of (100, 200, 300, 220) the box becomes 0 0 200 20, and the user space point
    // (110, 205) is written as (10, 5).
    const PDL::RectAltUS rect = Dict().Rect;
    const CEL::Size<PDL::UserSpace> size(rect.x2 - rect.x1, rect.y2 - rect.y1);
    form->BBox = {0, 0, size.width, size.height};
    const PDL::PointUS origin(rect.x1, rect.y1);
    Operators operators;
    double border = 1;
    if (line) {
        border = GetBorderLineWidth();
        if (width != 1)
            operators.push_back(new Operator_w(width));
        if (!dash.DashArray.empty())
            operators.push_back(new Operator_d(dash.DashArray, dash.DashPhase));
        operators.push_back(NewColor(color.ToArray(), true));
        // The last width set before the paths is the one they are stroked with. AppendPaths gets
        // the same value, so the offsets match the stroke.
        operators.push_back(new Operator_w(border));
    } else {
        form->Resources = ADP::Memory::SwapablePtr<ADP::Dictionary_Resource>(new ADP::Dictionary_Resource());
        // The resource name has to be the one the gs operator uses, or the opacity is not found.
        form->Resources->ExtGState().Entries["GS0"] = NewOpacityState(opacity);
        operators.push_back(new Operator_gs("GS0"));
        operators.push_back(NewColor(color.ToArray(), false));
    }
    AppendPaths(operators, marking, quads, pairs, border, origin);
    if (line)
        operators.push_back(new Operator_S());
    else
        operators.push_back(new Operator_f());
    Core& core = *GetCore();
    std::string text;
    Save(operators, core.DocumentADP.GetFormat().Version, COS::Compression(),
         boost::make_shared<IO::StringBuffer>(text));
    form->m_Data.Set(text);
    // The form joins the document only after its content is set, so a failed check or a failed
    // save adds no form.
    core.DocumentADP.AddNewObject(form);
    return form;
}

bool TextMarkupAnnotation::DrawMarking(Marking marking, Rendering::Renderer& renderer, const PDL::RectAltUS& area,
                                       const CEL::RightAnglesDegs& rotation) const
{
    Dict();
    Operators operators;
    const bool line = marking != Marking::Fill;
    const ColorRGB color = GetColor();
    // An annotation without a colour is drawn in the default of its kind rather than failing in
    // NewColor.
    operators.push_back(NewColor((color.none ? KindColor(GetType()) : color).ToArray(), line));
    // No font boxes are at hand here, so a strike-out goes through the middles of the sides.
    if (line)
        AppendPaths(operators, marking, GetQuadPoints(), FontExtents(), 1, PDL::PointUS(0, 0));
    else
        AppendRoundedFills(operators, GetQuadPoints());
    if (line)
        operators.push_back(new Operator_S());
    else
        operators.push_back(new Operator_f());
    PrependUprightTurn(*this, rotation, operators);
    Rendering::RunOperators(renderer, GetCore(), area, rotation, Rendering::RectAdjustment::None, operators,
                            Rendering::RenderResources(), Rendering::RenderOptions(), nullptr, nullptr);
    return true;
}

// The points and border come from the dictionary, but colour and opacity are arguments because the
// callers store the new value only afterwards. The font boxes are not kept, so a regenerated
// strike-out runs through the middles of the sides.
FormHandle TextMarkupAnnotation::Regenerate(Marking marking, const ColorRGB& color, double opacity) const
{
    if (marking == Marking::Fill)
        return NewAppStm(marking, GetQuadPoints(), FontExtents(), 1, LineDashPattern(), color, opacity);
    return NewAppStm(marking, GetQuadPoints(), FontExtents(), GetBorderLineWidth(), GetBorderDashPattern(), color,
                     opacity);
}

void TextMarkupAnnotation::ChangeColor(Marking marking, const ColorRGB& color)
{
    Dict();
    if (color.none)
        PDL_THROW(ERR_WRONG_PARAM);
    const ColorRGB current = GetColor();
    // The components are compared exactly, and an equal colour leaves the appearances untouched.
    if (!current.none && current.red == color.red && current.green == color.green && current.blue == color.blue)
        return;
    WalkAppearances(
        *this, [&](const FormHandle& form) { return RecolorStm(marking, form, color); },
        [&]() { return Regenerate(marking, color, GetOpacity()); });
    // /C is written last, so an exception while the appearances are handled leaves the old colour
    // in place. The call names the base version because StrikeOut::SetColor leads back to this
    // method.
    Annotation::SetColor(color);
}

void TextMarkupAnnotation::ChangeOpacity(Marking marking, double opacity)
{
    Dict();
    // An unchanged value returns before the range check, so only a new opacity is tested against
    // 0..1.
    if (GetOpacity() == opacity)
        return;
    if (!IsMarkupOpacity(opacity))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
    WalkAppearances(
        *this, [&](const FormHandle& form) { return ReopacifyStm(form, opacity); },
        [&]() { return Regenerate(marking, GetColor(), opacity); });
    MarkupAnnotation::SetOpacity(opacity);
}

bool TextMarkupAnnotation::RecolorStm(Marking marking, FormHandle form, const ColorRGB& color)
{
    if (form.IsEmpty() || color.none)
        PDL_THROW(ERR_WRONG_PARAM);
    const bool stroke = marking != Marking::Fill;
    // One operator serves as the pattern for every replacement. It is built before the form is
    // touched, so a colour with a wrong count of values fails early.
    const std::unique_ptr<Operator> replacement(NewColor(color.ToArray(), stroke));
    return RewriteForm(*GetCore(), form, [&](Operators& operators) {
        bool changed = false;
        for (auto it = operators.begin(); it != operators.end(); ++it) {
            if (!*it)
                PDL_THROW(ERR_INCONSISTENCY);
            if (!IsColorOperator((*it)->Type, stroke))
                continue;
            // The clone is stored before the old operator is deleted, so the slot never holds a
            // freed pointer, even if cloning throws. A cs followed by scn becomes two equal colour
            // operators, which paint the same as one.
            Operator* old = *it;
            *it = replacement->Clone();
            delete old;
            changed = true;
        }
        return changed;
    });
}

bool TextMarkupAnnotation::ReopacifyStm(FormHandle form, double opacity)
{
    Dict();
    return UpdateFormOpacity(*GetCore(), form, opacity);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
