/*
 * Reads and edits a PDF free text annotation: its rectangle, indent, border effect, default text
 * look, callout line and the colours inside its normal appearance. Setters flag the object that
 * owns an entry as modified before writing into it. The colour methods parse the appearance stream
 * into an operator list, find or insert the colour operator and write the list back. The line
 * ending methods translate between such a list and a path, using a table of shapes chosen by the
 * current style. Rectangle and line ending therefore both depend on the style in the dictionary,
 * which has to be set before them.
 */
#include "pdl/dal/annotations/FreeText.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/LineEndings.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation::FreeText Entries;

// An inverted rectangle is all zeros.
PDL::RectAltUS Checked(double left, double bottom, double right, double top)
{
    // Relies on a default-constructed rectangle being all zeros. Equal edges pass the test below,
    // so a rectangle of zero width or height is kept as given.
    PDL::RectAltUS r;
    if (left > right || bottom > top)
        return r;
    r.x1 = left;
    r.y1 = bottom;
    r.x2 = right;
    r.y2 = top;
    return r;
}

} // namespace

FreeText::FreeText(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::FreeText);
}

FreeText::FreeText(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                   const PDL::RectAltUS& rect, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::FreeText, rect, 1.0, name)
{
    // A new object is saved whole: no modification step.
    AnnotHandle dict = GetAnnotADP();
    ADP::Memory::SwapablePtr<ADP::String> da(new ADP::String());
    // Red as the fill colour (`rg`) and the font resource /Helv at size 7.92 (`Tf`).
    da->m_Value = "1 0 0 rg /Helv 7.92 Tf";
    dict->freeText.DA = da;
}

// The space that line endings and clouds take up outside the stored rectangle: 7 border widths for
// an ending, 7 widths times the intensity for clouds. The two overlap, so the larger one counts
// and not the sum. With width 2, an arrow and clouds of intensity 1.5, ending is 14, clouds is 21
// and the margin 21.
double FreeText::OutlineMargin() const
{
    double ending = 0, clouds = 0;
    // A border width of 0 counts as 1; otherwise the margin would vanish although an ending or
    // clouds are set.
    const auto widthOrOne = [this]() {
        const double w = GetBorderLineWidth();
        return w == 0 ? 1.0 : w;
    };
    if (GetLineEndingStyle() != LineEndingStyle::None)
        ending = widthOrOne() * 7;
    if (GetBorderEffect() == BorderEffect::C)
        clouds = GetBorderEffectIntensity() * widthOrOne() * 7;
    return std::max(clouds, ending);
}

// Reports the stored /Rect grown by the margin on all four sides. Code in this class that needs
// the stored values reads Dict().Rect instead, as the inner indent methods do.
PDL::RectAltUS FreeText::GetRect() const
{
    const PDL::RectAltUS r = MarkupAnnotation::GetRect();
    const double m = OutlineMargin();
    return Checked(r.x1 - m, r.y1 - m, r.x2 + m, r.y2 + m);
}

// The inverse of GetRect: takes the outer rectangle and stores it shrunk by the margin. With width
// 1 and an ending, 93..207 is stored as 100..200 and read back as 93..207. A rectangle narrower
// than two margins inverts: 0..10 with margin 7 gives 7 > 3, and Checked stores zeros. The margin
// is taken from the present style, border width and border effect, so changing those later shifts
// what GetRect returns.
void FreeText::SetRect(const PDL::RectAltUS& rect)
{
    const double m = OutlineMargin();
    MarkupAnnotation::SetRect(Checked(rect.x1 + m, rect.y1 + m, rect.x2 - m, rect.y2 - m));
}

void FreeText::SetIntent(const COS::NameString& intent)
{
    Dict();
    // An empty name passes and goes on to the base class; other names must be one of the two
    // listed here. The test precedes the base call, so a refused intent changes nothing.
    if (!intent.empty() && intent != Entries::IT::freeTextCallout && intent != Entries::IT::freeTextTypeWriter)
        PDL_THROW(ERR_WRONG_PARAM, COS::NameConvert(intent));
    MarkupAnnotation::SetIntent(intent);
}

bool FreeText::RenderMissing(Rendering::Renderer&, Appearance, const PDL::RectAltUS&,
                             const CEL::RightAnglesDegs&) const
{
    // Nothing is drawn and the renderer is not touched; false tells the caller so.
    Dict();
    return false;
}

FreeText::LineEndingStyle FreeText::GetLineEndingStyle() const
{
    return Dict().freeText.LE;
}

void FreeText::SetLineEndingStyle(const LineEndingStyle style)
{
    // Setting the present style again neither flags the annotation nor moves its date.
    if (GetLineEndingStyle() == style)
        return;
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    SetModificationDate();
    // Writes the dictionary entry and leaves the drawn appearance to others. GetRect,
    // LoadLineEnding and SaveLineEnding look the style up here, so it has to be stored before an
    // ending of the new shape is saved.
    dict->freeText.LE = style;
}

InnerIndent FreeText::GetInnerIndent() const
{
    const ADP::Dictionary_Annotation& dict = Dict();
    InnerIndent indent;
    const ADP::Memory::SwapablePtr<ADP::RectangleDiff> rd = dict.freeText.RD;
    if (rd.IsEmpty())
        return indent;
    const double left = rd->m_Left.GetAsDouble(), top = rd->m_Top.GetAsDouble();
    const double right = rd->m_Right.GetAsDouble(), bottom = rd->m_Bottom.GetAsDouble();
    // Opposite indents together must fit into the stored /Rect, without the outline margin. For a
    // /Rect 100 wide, left 60 and right 50 make 110 and throw, while 60 and 40 just fit. The test
    // is repeated on reading because the file, or a later SetRect, may hold values that no longer
    // fit.
    if (left + right > dict.Rect.x2 - dict.Rect.x1 || top + bottom > dict.Rect.y2 - dict.Rect.y1)
        PDL_THROW(ERR_INCONSISTENCY);
    indent.bottom = bottom;
    indent.top = top;
    indent.left = left;
    indent.right = right;
    return indent;
}

void FreeText::SetInnerIndent(InnerIndent indent)
{
    const ADP::Dictionary_Annotation& current = Dict();
    // The same limit as in GetInnerIndent, so an accepted indent can be read back while /Rect
    // stays as it is. It comes before MarkModified, and a refused indent leaves the annotation
    // unflagged.
    if (indent.left + indent.right > current.Rect.x2 - current.Rect.x1 ||
        indent.bottom + indent.top > current.Rect.y2 - current.Rect.y1)
        PDL_THROW(ERR_INCONSISTENCY);
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    // An indirect /RD is left as it is; the annotation gets its own.
    if (dict->freeText.RD.IsEmpty() || dict->freeText.RD.IsIndirect())
        dict->freeText.RD = ADP::Memory::SwapablePtr<ADP::RectangleDiff>(new ADP::RectangleDiff());
    SetModificationDate();
    ADP::Memory::SwapablePtr<ADP::RectangleDiff> rd = dict->freeText.RD;
    rd->m_Left.SetValue(indent.left);
    rd->m_Top.SetValue(indent.top);
    rd->m_Right.SetValue(indent.right);
    rd->m_Bottom.SetValue(indent.bottom);
}

FreeText::BorderEffect FreeText::GetBorderEffect() const
{
    const ADP::Dictionary_BorderEffectPtr be = Dict().freeText.BE;
    // Without /BE the border is plain: style S here, and intensity 0 in GetBorderEffectIntensity.
    // OutlineMargin then adds nothing for clouds.
    return be.IsEmpty() ? BorderEffect::S : be->s;
}

double FreeText::GetBorderEffectIntensity() const
{
    const ADP::Dictionary_BorderEffectPtr be = Dict().freeText.BE;
    return be.IsEmpty() ? 0.0 : be->I;
}

namespace {

// The /BE to change, flagged; a new direct one when absent.
ADP::Dictionary_BorderEffectPtr BorderEffectToChange(Annotation::AnnotHandle annotation)
{
    ADP::Dictionary_BorderEffectPtr be = annotation->freeText.BE;
    if (be.IsEmpty()) {
        annotation.MarkModified();
        be = ADP::Dictionary_BorderEffectPtr(new ADP::Dictionary_BorderEffect());
        annotation->freeText.BE = be;
    } else if (be.IsIndirect()) {
        // An indirect /BE is an object of its own and is saved as one, so the flag goes on it and
        // not on the annotation. Unlike /RD it is changed in place: whatever else refers to it
        // changes too.
        be.MarkModified();
    } else {
        // A direct /BE is written as part of the annotation, so the annotation carries the flag.
        annotation.MarkModified();
    }
    return be;
}

} // namespace

void FreeText::SetBorderEffect(const BorderEffect effect)
{
    Dict();
    BorderEffectToChange(GetAnnotADP())->s = effect;
}

void FreeText::SetBorderEffectIntensity(const double intensity)
{
    Dict();
    // NaN fails both comparisons.
    if (!(intensity >= 0 && intensity <= 2))
        PDL_THROW(ERR_WRONG_PARAM, intensity);
    BorderEffectToChange(GetAnnotADP())->I = intensity;
    SetModificationDate();
}

std::string FreeText::GetDefaultAppearance() const
{
    const ADP::Memory::SwapablePtr<ADP::String> da = Dict().freeText.DA;
    return da.IsEmpty() ? std::string() : da->m_Value;
}

void FreeText::SetDefaultAppearance(const std::string& appearance)
{
    Dict();
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    // Puts a new string in place instead of changing the old one, so a string object that
    // something else refers to keeps its text. SetDefaultStyle works the same way.
    ADP::Memory::SwapablePtr<ADP::String> da(new ADP::String());
    da->m_Value = appearance;
    dict->freeText.DA = da;
    SetModificationDate();
}

ADP::Dictionary_Annotation::FreeText::Q FreeText::GetTextJustification() const
{
    return Dict().freeText.q;
}

void FreeText::SetTextJustification(ADP::Dictionary_Annotation::FreeText::Q q)
{
    if (GetTextJustification() == q)
        return;
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    SetModificationDate();
    dict->freeText.q = q;
}

std::u16string FreeText::GetDefaultStyle() const
{
    const ADP::Memory::SwapablePtr<ADP::TextString> ds = Dict().freeText.DS;
    return ds.IsEmpty() ? std::u16string() : ds->m_Value;
}

void FreeText::SetDefaultStyle(const std::u16string& style)
{
    Dict();
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    ADP::Memory::SwapablePtr<ADP::TextString> ds(new ADP::TextString());
    ds->m_Value = style;
    dict->freeText.DS = ds;
    SetModificationDate();
}

CalloutCoordinates FreeText::GetCalloutCoordinates() const
{
    const std::vector<PointUS>& points = Dict().freeText.CL;
    CalloutCoordinates c;
    // A callout has two points, or three when the line has a knee. With two, x3 and y3 keep their
    // defaults; with other counts all six fields do.
    if (points.size() == 2 || points.size() == 3) {
        c.x1 = points[0].x;
        c.y1 = points[0].y;
        c.x2 = points[1].x;
        c.y2 = points[1].y;
    }
    if (points.size() == 3) {
        c.x3 = points[2].x;
        c.y3 = points[2].y;
    }
    return c;
}

void FreeText::SetCalloutCoordinates(CalloutCoordinates c)
{
    Dict();
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    SetModificationDate();
    std::vector<PointUS>& points = dict->freeText.CL;
    points.clear();
    // Written so that NaN takes this branch as well as a negative x1: the callout is removed and
    // /CL stays empty. The annotation has been flagged and dated by then, since removal is a
    // change too.
    if (!(c.x1 >= 0))
        return;
    points.emplace_back(c.x1, c.y1);
    points.emplace_back(c.x2, c.y2);
    // The third point is optional and judged by x3 alone; a negative or NaN x3 gives a line of two
    // points.
    if (c.x3 >= 0)
        points.emplace_back(c.x3, c.y3);
}

namespace {

using namespace ADP::Content;

ADP::ColorSpace::Ptr DeviceRGB()
{
    return ADP::ColorSpace::Ptr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceRGB));
}

void LoadContent(Core& core, const Annotation::FormHandle& form, Operators& operators)
{
    // Held until Load has returned, because the operators are parsed from the data of this form.
    const ADP::Memory::AutoLockPtr pin(form);
    Load(boost::make_shared<IO::ConstStringBuffer>(Annotation::FormHandle(form)->m_Data.Get()),
         core.DocumentADP.GetFormat().Version, false, operators);
}

// The first `rg` of the last text object, or end().
Operators::iterator TextFill(Operators& operators, Operators::iterator& lastBT)
{
    // Doubles as a second result: end() means that there is no text object, anything else is the
    // last BT. SetTextColor uses it to decide where a missing colour goes.
    lastBT = operators.end();
    for (auto it = operators.begin(); it != operators.end(); ++it)
        if (*it && (*it)->Type == OperatorType::BT)
            lastBT = it;
    if (lastBT == operators.end())
        return operators.end();
    for (auto it = lastBT; it != operators.end(); ++it) {
        // The search stays inside the text object. In "BT rg ET BT Tf rg Tj rg ET" the result is
        // the `rg` after Tf, not the one of the first object and not the last one.
        if (!*it || (*it)->Type == OperatorType::ET)
            break;
        if ((*it)->Type == OperatorType::rg)
            return it;
    }
    return operators.end();
}

} // namespace

namespace {

// The single /N; a dictionary of states counts as none.
Annotation::FormHandle NormalStream(const ADP::Dictionary_Annotation& dict)
{
    const ADP::Dictionary_AppearancePtr ap = dict.AP;
    return ap.IsEmpty() ? Annotation::FormHandle() : Annotation::FormHandle(ap->N);
}

} // namespace

std::vector<double> FreeText::GetLineColor(const ColorSpace space) const
{
    const FormHandle form = NormalStream(Dict());
    std::vector<double> found;
    if (!form.IsEmpty()) {
        Operators operators;
        LoadContent(*GetCore(), form, operators);
        // The first stroking colour stands for the line colour. SetLineColor rewrites all of them,
        // so the value found here is the one set there.
        for (const Operator* op : operators)
            if (op && op->Type == OperatorType::RG) {
                const auto* rg = static_cast<const Operator_RG*>(op);
                found = {rg->Red, rg->Green, rg->Blue};
                break;
            }
    }
    std::vector<double> result;
    // Without a form or an RG operator `found` is still empty, and it is passed on like that; what
    // the caller gets is then decided by ConvertColor.
    GetCore()->Colors.ConvertColor(DeviceRGB(), found, space, result, ADP::Memory::SwapablePtr<ADP::Function>(),
                                   ADP::Memory::SwapablePtr<ADP::Function>());
    return result;
}

std::vector<double> FreeText::GetTextColor(const ColorSpace space) const
{
    const FormHandle form = NormalStream(Dict());
    // Stricter than GetLineColor, which accepts a missing normal appearance.
    if (form.IsEmpty())
        PDL_THROW(ERR_NOT_INITIALIZED);
    Operators operators;
    LoadContent(*GetCore(), form, operators);
    std::vector<double> found;
    Operators::iterator lastBT;
    const auto fill = TextFill(operators, lastBT);
    // The iterator alone tells whether there is a colour; lastBT is needed by the setter and
    // ignored here.
    if (fill != operators.end()) {
        const auto* rg = static_cast<const Operator_rg*>(*fill);
        found = {rg->Red, rg->Green, rg->Blue};
    }
    std::vector<double> result;
    GetCore()->Colors.ConvertColor(DeviceRGB(), found, space, result, ADP::Memory::SwapablePtr<ADP::Function>(),
                                   ADP::Memory::SwapablePtr<ADP::Function>());
    return result;
}

namespace {

// The normal stream to change, flagged; a missing /AP or /N made first.
Annotation::FormHandle StreamToChange(Core& core, Annotation::AnnotHandle annotation)
{
    ADP::Dictionary_AppearancePtr ap = annotation->AP;
    if (ap.IsEmpty()) {
        annotation.MarkModified();
        ap = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
        annotation->AP = ap;
    } else if (ap.IsIndirect()) {
        // As with /BE, the flag goes on the object that is written out: the appearance dictionary
        // when indirect, the annotation when direct.
        ap.MarkModified();
    } else {
        annotation.MarkModified();
    }
    Annotation::FormHandle form = ap->N;
    if (form.IsEmpty()) {
        annotation.MarkModified();
        form = Annotation::FormHandle(new ADP::Stream_XObject_Form());
        // A PDF stream has to be an indirect object, so the new form is registered with the
        // document before /N refers to it.
        core.DocumentADP.AddNewObject(form);
        ap->N = form;
    }
    // Flagged on every path, because the callers go on to replace the content of the stream.
    form.MarkModified();
    return form;
}

// The stream to change, the caller's colour in DeviceRGB and the stream's
// operators.
Annotation::FormHandle BeginColourEdit(Core& core, const Annotation::AnnotHandle& annotation, ColorSpace space,
                                       const std::vector<double>& components, std::vector<double>& rgb,
                                       Operators& operators)
{
    const Annotation::FormHandle form = StreamToChange(core, annotation);
    // Both setters index rgb[0] to rgb[2], which is why the target is DeviceRGB with its three
    // components, whatever space the caller uses.
    core.Colors.ConvertColor(space, components, DeviceRGB(), rgb, ADP::Memory::SwapablePtr<ADP::Function>(),
                             ADP::Memory::SwapablePtr<ADP::Function>());
    LoadContent(core, form, operators);
    return form;
}

void SaveContent(Core& core, Annotation::FormHandle form, Operators& operators)
{
    std::string text;
    Save(operators, core.DocumentADP.GetFormat().Version, COS::Compression(),
         boost::make_shared<IO::StringBuffer>(text));
    // The form receives the text after Save has finished, so an exception while writing leaves its
    // old content. The caller must have flagged the form, as StreamToChange does.
    form->m_Data.Set(text);
}

} // namespace

void FreeText::SetLineColor(const ColorSpace space, std::vector<double>& components)
{
    Dict();
    Core& core = *GetCore();
    std::vector<double> rgb;
    Operators operators;
    const FormHandle form = BeginColourEdit(core, GetAnnotADP(), space, components, rgb, operators);
    bool any = false;
    // Changes every stroking colour, so lines drawn in different colours all end up in the new
    // one.
    for (Operator* op : operators)
        if (op && op->Type == OperatorType::RG) {
            auto* rg = static_cast<Operator_RG*>(op);
            rg->Red = rgb[0];
            rg->Green = rgb[1];
            rg->Blue = rgb[2];
            any = true;
        }
    // Without an RG the strokes use the colour in force at the start. Put in front, the new
    // operator applies to the strokes that follow it.
    if (!any)
        operators.push_front(new Operator_RG(rgb[0], rgb[1], rgb[2]));
    SaveContent(core, form, operators);
}

void FreeText::SetTextColor(const ColorSpace space, std::vector<double>& components)
{
    Dict();
    Core& core = *GetCore();
    std::vector<double> rgb;
    Operators operators;
    const FormHandle form = BeginColourEdit(core, GetAnnotADP(), space, components, rgb, operators);
    Operators::iterator lastBT;
    const auto fill = TextFill(operators, lastBT);
    if (fill != operators.end()) {
        auto* rg = static_cast<Operator_rg*>(*fill);
        rg->Red = rgb[0];
        rg->Green = rgb[1];
        rg->Blue = rgb[2];
    } else if (lastBT != operators.end()) {
        // A text object without a colour: the new `rg` goes right behind BT, ahead of the
        // operators that show text. The copy is advanced because insert places its element before
        // the given position.
        auto after = lastBT;
        operators.insert(++after, new Operator_rg(rgb[0], rgb[1], rgb[2]));
    } else {
        // No text object at all: an empty one is appended that holds just the colour. It draws
        // nothing, but GetTextColor finds the colour there.
        operators.push_back(new Operator_BT());
        operators.push_back(new Operator_rg(rgb[0], rgb[1], rgb[2]));
        operators.push_back(new Operator_ET());
    }
    SaveContent(core, form, operators);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick

// The callout's line ending as drawn: one pattern of path operators per
// style, recognised after the first `s` of an appearance and written from a
// path of the same elements.
namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;

// Describes the shape of an ending in both directions. LoadLineEnding matches `read` against the
// operators of an appearance, SaveLineEnding checks a path against `written` and uses the last two
// flags to pick the closing and painting operators.
struct EndingPattern {
    // The operators read after the first `s`, in order.
    std::vector<OperatorType> read;
    // The elements a path must have, exactly, to be written.
    std::vector<PathElementType> written;
    // A Close ends the path read.
    bool closeOnRead;
    // `h` goes before the painting operator when written.
    bool closeWithH;
    // Painted with `B` or `S`; the other closed shapes with `b` or `s`.
    bool paintsAsIs;
};

// The pattern of a style; none for None or a value outside the table.
const EndingPattern* PatternOf(FreeText::LineEndingStyle style)
{
    // The tables are static and built once, so the returned pointers stay valid for the whole run.
    // Nothing may change them, as they are shared by all annotations.
    typedef OperatorType O;
    typedef PathElementType E;
    typedef FreeText::LineEndingStyle S;
    // One `re` stands for five path elements, so no Close is needed from closeOnRead: the reader
    // adds it while unfolding the rectangle.
    static const EndingPattern square{{O::re}, {E::MoveTo, E::LineTo, E::LineTo, E::LineTo, E::Close}, false, false,
                                      true};
    // Painted with `B` or `S`, which do not close a path, hence the `h` before them.
    static const EndingPattern circle{
        {O::m, O::c, O::c, O::c, O::c}, {E::MoveTo, E::CurveTo, E::CurveTo, E::CurveTo, E::CurveTo}, true, true, true};
    // Here `b` or `s` closes the outline while painting it, so `h` would be superfluous.
    static const EndingPattern diamond{
        {O::m, O::l, O::l, O::l, O::l}, {E::MoveTo, E::LineTo, E::LineTo, E::LineTo, E::LineTo, E::Close}, true, false,
        false};
    static const EndingPattern openArrow{{O::m, O::l, O::l}, {E::MoveTo, E::LineTo, E::LineTo}, false, false, false};
    static const EndingPattern closedArrow{{O::m, O::l, O::l}, {E::MoveTo, E::LineTo, E::LineTo, E::Close}, false,
                                           false, false};
    static const EndingPattern segment{{O::m, O::l}, {E::MoveTo, E::LineTo}, false, false, false};
    switch (style) {
    case S::Square:
        return &square;
    case S::Circle:
        return &circle;
    case S::Diamond:
        return &diamond;
    // A reversed arrow has the same elements as the plain one; the direction lies in the
    // coordinates alone.
    case S::OpenArrow:
    case S::ROpenArrow:
        return &openArrow;
    case S::ClosedArrow:
    case S::RClosedArrow:
        return &closedArrow;
    case S::Butt:
    case S::Slash:
        return &segment;
    // Callers take null as "nothing to draw" and not as an error.
    default:
        return nullptr;
    }
}

void Append(PathUS& path, PathElementType type, double x, double y)
{
    path.emplace_back(type, PDL::PointUS(x, y));
}

} // namespace

PathUS FreeText::GetLineEnding() const
{
    Dict();
    PathUS path;
    const FormHandle form = FindActiveAppearanceStream();
    // No appearance means no drawn ending: the caller gets an empty path, not an exception.
    if (form.IsEmpty())
        return path;
    Operators operators;
    LoadContent(*GetCore(), form, operators);
    LoadLineEnding(operators, path);
    return path;
}

void FreeText::LoadLineEnding(const Operators& operators, PathUS& path) const
{
    // Whatever the caller's path held is dropped, so an early return below yields an empty path.
    path.clear();
    if (operators.empty())
        return;
    const EndingPattern* pattern = PatternOf(GetLineEndingStyle());
    // The first `s`, which closes and strokes a path, marks the end of the drawing before the
    // ending; the ending's operators are expected right after it.
    auto it = std::find_if(operators.begin(), operators.end(),
                           [](const Operator* op) { return op && op->Type == OperatorType::s; });
    if (!pattern || it == operators.end())
        return;
    ++it;
    for (const OperatorType expected : pattern->read) {
        // The operators must follow without a gap: a missing, null or different one is a syntax
        // error. What comes after the last expected operator, such as the painting operator, is
        // not looked at.
        if (it == operators.end() || !*it || (*it)->Type != expected)
            PDL_THROW(ERR_PDF_SYNTAX);
        const Operator* op = *it++;
        switch (expected) {
        case OperatorType::m: {
            const auto* m = static_cast<const Operator_m*>(op);
            Append(path, PathElementType::MoveTo, m->X, m->Y);
            break;
        }
        case OperatorType::l: {
            const auto* l = static_cast<const Operator_l*>(op);
            Append(path, PathElementType::LineTo, l->X, l->Y);
            break;
        }
        case OperatorType::c: {
            const auto* c = static_cast<const Operator_c*>(op);
            path.emplace_back(PathElementType::CurveTo, PDL::PointUS(c->X1, c->Y1), PDL::PointUS(c->X2, c->Y2),
                              PDL::PointUS(c->X3, c->Y3));
            break;
        }
        default: {
            // The tables contain m, l, c and re only, so this cast is right for whatever is left.
            // "10 20 5 5 re" becomes a move to 10,20, lines to 15,20, 15,25 and 10,25, and a
            // Close. A new operator type in a table needs its own case above.
            const auto* re = static_cast<const Operator_re*>(op);
            Append(path, PathElementType::MoveTo, re->X, re->Y);
            Append(path, PathElementType::LineTo, re->X + re->Width, re->Y);
            Append(path, PathElementType::LineTo, re->X + re->Width, re->Y + re->Height);
            Append(path, PathElementType::LineTo, re->X, re->Y + re->Height);
            path.emplace_back();
            break;
        }
        }
    }
    if (pattern->closeOnRead)
        path.emplace_back();
}

void FreeText::SaveLineEnding(Operators& operators, const PathUS& path, bool fill)
{
    const LineEndingStyle style = GetLineEndingStyle();
    const EndingPattern* pattern = PatternOf(style);
    if (!pattern)
        return;
    // The path must have exactly the elements of the current style. An open arrow takes 3, a
    // closed one 4 with its Close, so a path made for one is refused for the other.
    if (path.size() != pattern->written.size())
        PDL_THROW(ERR_WRONG_FORMAT);
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i].type != pattern->written[i])
            PDL_THROW(ERR_WRONG_FORMAT);
    // Collected apart from the caller's list, which stays as it was until the final splice.
    Operators made;
    if (pattern->read.front() == OperatorType::re) {
        // Two opposite corners define the rectangle; the other two are not consulted. Corners
        // 10,20 and 15,25 give "10 20 5 5 re". Width or height is negative when the path runs the
        // other way round.
        const PDL::PointUS& p1 = path[0].p3;
        const PDL::PointUS& p3 = path[2].p3;
        made.push_back(new Operator_re(p1.x, p1.y, p3.x - p1.x, p3.y - p1.y));
    } else {
        // The end point of an element is in p3, the control points of a curve in p1 and p2. A
        // Close produces no operator in this loop; closing is left to `h` or to the painting
        // operator.
        for (const PathElementUS& element : path) {
            if (element.type == PathElementType::MoveTo)
                made.push_back(new Operator_m(element.p3.x, element.p3.y));
            else if (element.type == PathElementType::LineTo)
                made.push_back(new Operator_l(element.p3.x, element.p3.y));
            else if (element.type == PathElementType::CurveTo)
                made.push_back(new Operator_c(element.p1.x, element.p1.y, element.p2.x, element.p2.y, element.p3.x,
                                              element.p3.y));
        }
    }
    if (pattern->closeWithH)
        made.push_back(new Operator_h());
    // Open endings have no area, so `fill` is ignored for them and they are stroked with `S`. A
    // closed ending without fill gets `S` (square, circle) or `s` (the others); with fill it gets
    // `B` or `b`. The casts give both branches of the conditional a common pointer type.
    if (IsOpenLineEnding(style) || !fill)
        made.push_back(pattern->paintsAsIs || IsOpenLineEnding(style) ? static_cast<Operator*>(new Operator_S())
                                                                      : new Operator_s());
    else
        made.push_back(pattern->paintsAsIs ? static_cast<Operator*>(new Operator_B()) : new Operator_b());
    // Moves the finished operators to the end of the caller's list in one step and leaves `made`
    // empty.
    operators.splice(operators.end(), made);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
