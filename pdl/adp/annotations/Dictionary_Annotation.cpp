#include "pdl/adp/annotations/Dictionary_Annotation.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "pdl/adp/3d/Dictionary_3D_Activation.h"
#include "pdl/adp/3d/Dictionary_3D_AnnotationsMarkupExternalData.h"
#include "pdl/adp/3d/Dictionary_3D_Reference.h"
#include "pdl/adp/3d/Dictionary_3D_View.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/actions/Dictionary_AdditionalActions.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderEffect.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/annotations/Dictionary_FixedPrint.h"
#include "pdl/adp/coding/NumberArrays.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/multimedia/Dictionary_Movie.h"
#include "pdl/adp/multimedia/Dictionary_MovieActivation.h"
#include "pdl/adp/multimedia/Stream_Sound.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/pages/Dictionary_Measure.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_Annotation AnnotSelf;
typedef AnnotSelf::Subtype AnnotSubtype;
typedef AnnotSelf::LineEndingStyle Ending;

COS::NameString N(const char* name) { return COS::NameConvert(name); }

const Bimap<COS::NameString, AnnotSubtype>& SubtypeMap()
{
    static const Bimap<COS::NameString, AnnotSubtype> table = {
        {N("Text"), AnnotSubtype::Text},
        {N("Link"), AnnotSubtype::Link},
        {N("FreeText"), AnnotSubtype::FreeText},
        {N("Line"), AnnotSubtype::Line},
        {N("Square"), AnnotSubtype::Square},
        {N("Circle"), AnnotSubtype::Circle},
        {N("Polygon"), AnnotSubtype::Polygon},
        {N("PolyLine"), AnnotSubtype::PolyLine},
        {N("Highlight"), AnnotSubtype::Highlight},
        {N("Underline"), AnnotSubtype::Underline},
        {N("Squiggly"), AnnotSubtype::Squiggly},
        {N("StrikeOut"), AnnotSubtype::StrikeOut},
        {N("Stamp"), AnnotSubtype::Stamp},
        {N("Caret"), AnnotSubtype::Caret},
        {N("Ink"), AnnotSubtype::Ink},
        {N("Popup"), AnnotSubtype::Popup},
        {N("FileAttachment"), AnnotSubtype::FileAttachment},
        {N("Sound"), AnnotSubtype::Sound},
        {N("Movie"), AnnotSubtype::Movie},
        {N("Screen"), AnnotSubtype::Screen},
        {N("PrinterMark"), AnnotSubtype::PrinterMark},
        {N("TrapNet"), AnnotSubtype::TrapNet},
        {N("Watermark"), AnnotSubtype::Watermark},
        {N("3D"), AnnotSubtype::ThreeD}};
    return table;
}

const Bimap<COS::NameString, Ending>& LineEndingStyleMap()
{
    static const Bimap<COS::NameString, Ending> table = {
        {N("Square"), Ending::Square},         {N("Circle"), Ending::Circle},
        {N("Diamond"), Ending::Diamond},       {N("OpenArrow"), Ending::OpenArrow},
        {N("ClosedArrow"), Ending::ClosedArrow}, {N("None"), Ending::None},
        {N("Butt"), Ending::Butt},             {N("ROpenArrow"), Ending::ROpenArrow},
        {N("RClosedArrow"), Ending::RClosedArrow}, {N("Slash"), Ending::Slash}};
    return table;
}

const Bimap<COS::NameString, AnnotSelf::Markup::RT>& MarkupRTMap()
{
    static const Bimap<COS::NameString, AnnotSelf::Markup::RT> table = {{N("R"), AnnotSelf::Markup::RT::R},
                                                                    {N("Group"), AnnotSelf::Markup::RT::Group}};
    return table;
}
const Bimap<COS::NameString, AnnotSelf::Link::H>& LinkHMap()
{
    static const Bimap<COS::NameString, AnnotSelf::Link::H> table = {{N("N"), AnnotSelf::Link::H::N},
                                                                     {N("I"), AnnotSelf::Link::H::I},
                                                                     {N("O"), AnnotSelf::Link::H::O},
                                                                     {N("P"), AnnotSelf::Link::H::P}};
    return table;
}
const Bimap<long long, AnnotSelf::FreeText::Q>& FreeTextQMap()
{
    static const Bimap<long long, AnnotSelf::FreeText::Q> table = {{0, AnnotSelf::FreeText::Q::LeftJustified},
                                                              {1, AnnotSelf::FreeText::Q::Centered},
                                                              {2, AnnotSelf::FreeText::Q::RightJustified}};
    return table;
}
const Bimap<COS::NameString, AnnotSelf::Line::CP>& LineCPMap()
{
    static const Bimap<COS::NameString, AnnotSelf::Line::CP> table = {{N("Inline"), AnnotSelf::Line::CP::Inline},
                                                                 {N("Top"), AnnotSelf::Line::CP::Top}};
    return table;
}
const Bimap<COS::NameString, AnnotSelf::Caret::Sy>& CaretSyMap()
{
    static const Bimap<COS::NameString, AnnotSelf::Caret::Sy> table = {{N("P"), AnnotSelf::Caret::Sy::P},
                                                                  {N("None"), AnnotSelf::Caret::Sy::None}};
    return table;
}

// Gate values: the subtypes with markup entries, and those whose intent is
// checked (with the intents each allows).
#define QVT_MARKUP_SUBTYPES                                                                                        \
    {"Text", "FreeText", "Line", "Square", "Circle", "Polygon", "PolyLine", "Highlight", "Underline", "Squiggly", \
     "StrikeOut", "Stamp", "Caret", "Ink", "FileAttachment", "Sound"}

struct IntentRule {
    AnnotSubtype subtype;
    std::vector<const COS::NameString*> allowed;
};

const std::vector<IntentRule>& IntentRules()
{
    static const std::vector<IntentRule> rules = {
        {AnnotSubtype::FreeText,
         {&AnnotSelf::FreeText::IT::freeTextCallout, &AnnotSelf::FreeText::IT::freeTextTypeWriter}},
        {AnnotSubtype::Line, {&AnnotSelf::Line::IT::lineArrow, &AnnotSelf::Line::IT::lineDimension}},
        {AnnotSubtype::Polygon,
         {&AnnotSelf::PolygonAndPolyLine::IT::polygonCloud, &AnnotSelf::PolygonAndPolyLine::IT::polygonDimension}},
        {AnnotSubtype::PolyLine, {&AnnotSelf::PolygonAndPolyLine::IT::polyLineDimension}}};
    return rules;
}

// --- Common entries ---

// Any four numbers, normalised; anything else stays as read.
bool ReadRect(AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool)
{
    double corners[4];
    if (!GetArrayOfDouble(document, value, corners, 4, false))
        return false;
    annotation.Rect = RectAltUS(corners[0], corners[1], corners[2], corners[3]);
    annotation.Rect_AsRead.Keep(value, annotation.Rect);
    return true;
}

COS::ObjectPtr WriteRect(const AnnotSelf& annotation)
{
    if (COS::ObjectPtr kept = annotation.Rect_AsRead.While(annotation.Rect))
        return kept;
    const RectAltUS& rect = annotation.Rect;
    const double corners[4] = {rect.x1, rect.y1, rect.x2, rect.y2};
    return WriteNumbers(corners, 4);
}

// A date sets both members, any other text only the text.
bool ReadModified(AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool)
{
    annotation.M = Date::Create(document, value, true);
    annotation.M_String = TextString::Create(document, value, true);
    return !annotation.M.IsEmpty() || !annotation.M_String.IsEmpty();
}

COS::ObjectPtr WriteModified(const AnnotSelf& annotation)
{
    if (!annotation.M_String.IsEmpty())
        return Serialize(annotation.M_String);
    return annotation.M.IsEmpty() ? COS::ObjectPtr() : Serialize(annotation.M);
}

// [radius radius width] or [radius radius width [dash]], given directly;
// anything else stays as read.
bool ReadBorder(AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool)
{
    if (value->type != COS::Object::Array)
        return false;
    const COS::Array& items = value->array;
    if (items.Size() != 3 && items.Size() != 4)
        return false;
    std::vector<double> dash;
    if (items.Size() == 4 && !GetArrayOfDouble(document, items[3], dash, false))
        return false;
    std::array<double, 3> border;
    for (std::size_t i = 0; i < 3; ++i)
        if (!GetDouble(document, items[i], border[i], false))
            return false;
    annotation.Border = border;
    annotation.Border_Dash.swap(dash);
    annotation.Border_AsRead.Keep(value, std::make_pair(annotation.Border, annotation.Border_Dash));
    return true;
}

COS::ObjectPtr WriteBorder(const AnnotSelf& annotation)
{
    const auto now = std::make_pair(annotation.Border, annotation.Border_Dash);
    if (COS::ObjectPtr kept = annotation.Border_AsRead.While(now))
        return kept;
    const std::array<double, 3>& border = annotation.Border;
    if (border[0] == 0 && border[1] == 0 && border[2] == 1.0 && annotation.Border_Dash.empty())
        return COS::ObjectPtr();
    COS::ObjectPtr array = WriteNumbers(border.data(), border.size());
    if (!annotation.Border_Dash.empty())
        array->array.PushBack(WriteNumbers(annotation.Border_Dash));
    return array;
}

// --- Markup entries ---

// An intent naming the subtype itself is none; FreeText, Line, Polygon and
// PolyLine take only their own intents ("PDL::ERR_PDF_SYNTAX" with the
// name), FreeText also "FreeTextTypewriter", held as "FreeTextTypeWriter".
bool ReadIntent(AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    COS::NameString intent;
    if (!GetName(document, value, intent, required))
        return false;
    if (const COS::NameString* own = SubtypeMap().Find(annotation.subtype))
        if (intent == *own)
            intent.clear();
    if (annotation.subtype == AnnotSubtype::FreeText && intent == N("FreeTextTypewriter"))
        intent = AnnotSelf::FreeText::IT::freeTextTypeWriter;
    for (const IntentRule& rule : IntentRules()) {
        if (intent.empty() || rule.subtype != annotation.subtype)
            continue;
        bool allowed = false;
        for (const COS::NameString* name : rule.allowed)
            allowed = allowed || intent == *name;
        if (!allowed)
            PDL_THROW(ERR_PDF_SYNTAX, COS::NameConvert(intent));
    }
    annotation.markup.IT.swap(intent);
    return true;
}

COS::ObjectPtr WriteIntent(const AnnotSelf& annotation)
{
    return annotation.markup.IT.empty() ? COS::ObjectPtr() : MakeName(annotation.markup.IT);
}

// --- Subtype entries ---

// The rows of a list of points (a callout line, vertices) held at `path`,
// taking from `fewest` to `most` points.
template <class P>
Schema<AnnotSelf>& Points(Schema<AnnotSelf>& schema, const char* key, P path, std::size_t fewest, std::size_t most)
{
    return schema.Custom(
        key,
        [path, fewest, most](AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool) {
            std::vector<PointUS> points;
            ReadPoints(document, value, points, true);
            if (points.size() < fewest || points.size() > most)
                PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long>(points.size() * 2));
            Detail::At(annotation, path).swap(points);
            return true;
        },
        [path](const AnnotSelf& annotation) { return WritePoints(Detail::At(annotation, path)); });
}

// The vertices of a polygon or polyline held at `path`: at least one point;
// a trailing odd number is left out with a warning.
template <class P>
Schema<AnnotSelf>& Vertices(Schema<AnnotSelf>& schema, P path)
{
    return schema.Custom(
        "Vertices",
        [path](AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool) {
            std::vector<double> numbers;
            GetArrayOfDouble(document, value, numbers, true);
            if (numbers.size() % 2 != 0) {
                CEL::Errors warning;
                PDL_ADD_BACK(warning, ERR_PDF_SYNTAX, std::string("Vertices"),
                             static_cast<unsigned long>(numbers.size()));
                COS::ReportWarning(warning);
                numbers.pop_back();
            }
            if (numbers.empty())
                PDL_THROW(ERR_PDF_SYNTAX, 0ul);
            std::vector<PointUS> points;
            for (std::size_t i = 0; i < numbers.size(); i += 2)
                points.emplace_back(numbers[i], numbers[i + 1]);
            Detail::At(annotation, path).swap(points);
            return true;
        },
        [path](const AnnotSelf& annotation) { return WritePoints(Detail::At(annotation, path)); });
}

// The rows of quadrilaterals held at `path`; `empty` tells whether an empty
// array is taken.
template <class P>
Schema<AnnotSelf>& Quadrilaterals(Schema<AnnotSelf>& schema, P path, bool empty)
{
    return schema.Custom(
        "QuadPoints",
        [path, empty](AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool) {
            std::vector<QuadrilateralUS> quads;
            ReadQuadrilaterals(document, value, quads, true);
            if (quads.empty() && !empty)
                PDL_THROW(ERR_PDF_SYNTAX, 0ul);
            Detail::At(annotation, path).swap(quads);
            return true;
        },
        [path](const AnnotSelf& annotation) { return WriteQuadrilaterals(Detail::At(annotation, path)); });
}

// The rows of a pair of line endings held at `path`: two known names, else
// the entry stays as read.
template <class P>
Schema<AnnotSelf>& EndingPair(Schema<AnnotSelf>& schema, P path)
{
    return schema.Custom(
        "LE",
        [path](AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool) {
            std::vector<COS::NameString> names;
            if (!GetArrayOfName(document, value, names, false) || names.size() != 2)
                return false;
            const Ending* start = LineEndingStyleMap().Find(names[0]);
            const Ending* end = LineEndingStyleMap().Find(names[1]);
            if (!start || !end)
                return false;
            Detail::At(annotation, path) = {{*start, *end}};
            return true;
        },
        [path](const AnnotSelf& annotation) {
            const AnnotSelf::LineEndings& endings = Detail::At(annotation, path);
            if (endings[0] == Ending::None && endings[1] == Ending::None)
                return COS::ObjectPtr();
            COS::ObjectPtr array(new COS::Object());
            array->MakeArray();
            for (Ending ending : endings)
                array->array.PushBack(MakeName(LineEndingStyleMap().Map(ending)));
            return array;
        });
}

bool ReadLine(AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::vector<double> numbers;
    GetArrayOfDouble(document, value, numbers, true);
    if (numbers.size() != 4)
        PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long>(numbers.size()));
    annotation.Line_L = SegmentUS(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

bool LineIsDefault(const AnnotSelf& annotation)
{
    const SegmentUS& line = annotation.Line_L;
    return line.x1 == 0 && line.y1 == 0 && line.x2 == 0 && line.y2 == 0;
}

// Paths of an even count of at least two numbers; other arrays of numbers are
// passed over, and a list without any path fails.
bool ReadInkList(AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool)
{
    const COS::ConstObjectPtr list = ReadObject(document, value, true);
    if (!list || list->type != COS::Object::Array || list->array.Size() == 0)
        PDL_THROW(ERR_PDF_SYNTAX);
    std::vector<std::vector<PointUS> > paths;
    for (std::size_t i = 0; i < list->array.Size(); ++i) {
        std::vector<double> numbers;
        GetArrayOfDouble(document, list->array[i], numbers, true);
        if (numbers.empty() || numbers.size() % 2 != 0)
            continue;
        std::vector<PointUS> path;
        for (std::size_t j = 0; j < numbers.size(); j += 2)
            path.emplace_back(numbers[j], numbers[j + 1]);
        paths.push_back(std::move(path));
    }
    if (paths.empty())
        PDL_THROW(ERR_PDF_SYNTAX);
    annotation.Ink_InkList.swap(paths);
    // An ink without /Rect (read before) gets the box of its points.
    if (annotation.Rect == RectAltUS()) {
        RectAltUS box(annotation.Ink_InkList[0][0].x, annotation.Ink_InkList[0][0].y, annotation.Ink_InkList[0][0].x,
                      annotation.Ink_InkList[0][0].y);
        for (const std::vector<PointUS>& path : annotation.Ink_InkList)
            for (const PointUS& point : path) {
                box.x1 = std::min(box.x1, point.x);
                box.y1 = std::min(box.y1, point.y);
                box.x2 = std::max(box.x2, point.x);
                box.y2 = std::max(box.y2, point.y);
            }
        annotation.Rect = box;
    }
    return true;
}

// /Rect is required, but an ink without one is taken: its points give it.
bool IsInk(Document&, const COS::ConstObjectPtr& object)
{
    const COS::ConstObjectPtr subtype = object->dictionary.Get("Subtype");
    return subtype && subtype->type == COS::Object::Name && subtype->text == "Ink";
}

// A path without points is left out, with a warning.
COS::ObjectPtr WriteInkList(const AnnotSelf& annotation)
{
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (const std::vector<PointUS>& path : annotation.Ink_InkList) {
        if (path.empty()) {
            CEL::Errors warning;
            PDL_ADD_BACK(warning, ERR_WRONG_PARAM, std::string("InkList"));
            COS::ReportWarning(warning);
            continue;
        }
        array->array.PushBack(WritePoints(path));
    }
    return array;
}

// A name, or a string taken as a name.
bool ReadAttachmentIcon(AnnotSelf& annotation, Document& document, const COS::ConstObjectPtr& value, bool)
{
    COS::NameString name;
    std::string text;
    if (GetName(document, value, name, false))
        annotation.fileAttachment.Name.swap(name);
    else if (GetString(document, value, text, false))
        annotation.fileAttachment.Name = COS::NameConvert(text);
    else
        return false;
    return true;
}

COS::ObjectPtr WriteAttachmentIcon(const AnnotSelf& annotation)
{
    const COS::NameString& name = annotation.fileAttachment.Name;
    return name.empty() || name == AnnotSelf::FileAttachment::Name::pushPin ? COS::ObjectPtr() : MakeName(name);
}

// --- The schema ---

typedef AnnotSelf::Markup Markup;
typedef AnnotSelf::Link Link;
typedef AnnotSelf::FreeText FreeText;
typedef AnnotSelf::PolygonAndPolyLine PolygonAndPolyLine;
typedef AnnotSelf::FileAttachment FileAttachment;
typedef AnnotSelf::Sound Sound;
typedef AnnotSelf::ThreeD ThreeD;

// The rows of every annotation, then the markup entries.
void CommonAndMarkupRows(Schema<AnnotSelf>& schema)
{
    schema.Type({"Annot"})
        .Classify(DictionaryTypeGroup::AnnotationOrField, DictionaryType::Annotation, ERR_PDF_SYNTAX)
        .Member("Subtype", &AnnotSelf::subtype, SubtypeMap())
        .Custom("Rect", ReadRect, WriteRect, [](const AnnotSelf& a) { return a.Rect == RectAltUS(); })
        .RequiredUnless(&IsInk)
        .Member("Contents", &AnnotSelf::Contents)
        .Member("P", &AnnotSelf::P)
        .Member("NM", &AnnotSelf::NM)
        .Custom("M", ReadModified, WriteModified)
        .Member("F", &AnnotSelf::f)
        .OmitDefault()
        .Member("AP", &AnnotSelf::AP)
        .Member("AS", &AnnotSelf::AS)
        .Custom("Border", ReadBorder, WriteBorder)
        .Member("BS", &AnnotSelf::BS)
        .Member("C", &AnnotSelf::C)
        .Member("StructParent", &AnnotSelf::StructParent)
        .Alternatives("OC", &AnnotSelf::OC_Membership, &AnnotSelf::OC)
        // Markup entries. A free-text annotation's own rich text is written in
        // place of the markup one when it is set.
        .When("Subtype", QVT_MARKUP_SUBTYPES)
        .Member("T", In(&AnnotSelf::markup, &Markup::T))
        .Member("Popup", In(&AnnotSelf::markup, &Markup::Popup))
        .Member("CA", In(&AnnotSelf::markup, &Markup::CA))
        .When("Subtype", {"FreeText"})
        .Alternatives("RC", In(&AnnotSelf::freeText, &FreeText::RC_Stream), In(&AnnotSelf::freeText, &FreeText::RC))
        .When("Subtype", QVT_MARKUP_SUBTYPES)
        .Alternatives("RC", In(&AnnotSelf::markup, &Markup::RC_Stream), In(&AnnotSelf::markup, &Markup::RC))
        .Member("CreationDate", In(&AnnotSelf::markup, &Markup::CreationDate))
        .Member("IRT", In(&AnnotSelf::markup, &Markup::IRT))
        .Member("Subj", In(&AnnotSelf::markup, &Markup::Subj))
        .Member("RT", In(&AnnotSelf::markup, &Markup::rt), MarkupRTMap())
        .OmitDefault()
        .Custom("IT", ReadIntent, WriteIntent)
        .Member("ExData", In(&AnnotSelf::markup, &Markup::ExData));
}

// The groups of the subtypes from Text to PolyLine.
void NoteLinkAndShapeRows(Schema<AnnotSelf>& schema)
{
    schema.When("Subtype", {"Text"})
        .Member("Open", &AnnotSelf::Text_Open)
        .OmitDefault()
        .Member("Name", &AnnotSelf::Text_Name)
        .OmitDefault()
        .Member("State", &AnnotSelf::Text_State)
        .Member("StateModel", &AnnotSelf::Text_StateModel)
        .When("Subtype", {"Link"})
        .Member("A", In(&AnnotSelf::link, &Link::A))
        .Resolve()
        .Alternatives("Dest", In(&AnnotSelf::link, &Link::Dest_ByteString), In(&AnnotSelf::link, &Link::Dest_Name),
                      In(&AnnotSelf::link, &Link::Dest))
        .Member("H", In(&AnnotSelf::link, &Link::h), LinkHMap())
        .OmitDefault()
        .Member("PA", In(&AnnotSelf::link, &Link::PA));
    Quadrilaterals(schema, In(&AnnotSelf::link, &Link::QuadPoints), true)
        .When("Subtype", {"FreeText"})
        .Member("DA", In(&AnnotSelf::freeText, &FreeText::DA))
        .Member("Q", In(&AnnotSelf::freeText, &FreeText::q), FreeTextQMap())
        .OmitDefault()
        .Member("DS", In(&AnnotSelf::freeText, &FreeText::DS));
    Points(schema, "CL", In(&AnnotSelf::freeText, &FreeText::CL), 2, 3)
        .Member("BE", In(&AnnotSelf::freeText, &FreeText::BE))
        .Member("RD", In(&AnnotSelf::freeText, &FreeText::RD))
        .Member("LE", In(&AnnotSelf::freeText, &FreeText::LE), LineEndingStyleMap())
        .OmitDefault()
        .When("Subtype", {"Line"})
        .Custom(
            "L", ReadLine,
            [](const AnnotSelf& a) {
                const double numbers[4] = {a.Line_L.x1, a.Line_L.y1, a.Line_L.x2, a.Line_L.y2};
                return WriteNumbers(numbers, 4);
            },
            LineIsDefault);
    EndingPair(schema, &AnnotSelf::Line_LE)
        .Member("IC", &AnnotSelf::Line_IC)
        .Member("LL", &AnnotSelf::Line_LL)
        .OmitDefault()
        .Member("LLE", &AnnotSelf::Line_LLE)
        .OmitDefault()
        .Member("Cap", &AnnotSelf::Line_Cap)
        .OmitDefault()
        .Member("LLO", &AnnotSelf::Line_LLO)
        .Member("CP", &AnnotSelf::Line_CP, LineCPMap())
        .OmitDefault()
        .Member("Measure", &AnnotSelf::Line_Measure)
        .Member("CO", &AnnotSelf::Line_CO)
        .When("Subtype", {"Square"})
        .Member("IC", &AnnotSelf::Square_IC)
        .Member("BE", &AnnotSelf::Square_BE)
        .Member("RD", &AnnotSelf::Square_RD)
        .When("Subtype", {"Circle"})
        .Member("IC", &AnnotSelf::Circle_IC)
        .Member("BE", &AnnotSelf::Circle_BE)
        .Member("RD", &AnnotSelf::Circle_RD);
    for (PolygonAndPolyLine AnnotSelf::*shape : {&AnnotSelf::polygon, &AnnotSelf::polyLine}) {
        schema.When("Subtype", {shape == &AnnotSelf::polygon ? "Polygon" : "PolyLine"});
        Vertices(schema, In(shape, &PolygonAndPolyLine::Vertices));
        EndingPair(schema, In(shape, &PolygonAndPolyLine::LE))
            .Member("IC", In(shape, &PolygonAndPolyLine::IC))
            .Member("BE", In(shape, &PolygonAndPolyLine::BE))
            .Member("Measure", In(shape, &PolygonAndPolyLine::Measure));
    }
}

// The groups of the subtypes from the text markups on.
void MarkupAndMediaRows(Schema<AnnotSelf>& schema)
{
    schema.When("Subtype", {"Highlight", "Underline", "Squiggly", "StrikeOut"});
    Quadrilaterals(schema, &AnnotSelf::TextMarkup_QuadPoints, false)
        .When("Subtype", {"Stamp"})
        .Member("Name", &AnnotSelf::Stamp_Name)
        .OmitDefault()
        .Member("Rotate", &AnnotSelf::Stamp_Rotate)
        .OmitDefault()
        .When("Subtype", {"Caret"})
        .Member("RD", &AnnotSelf::Caret_RD)
        .Member("Sy", &AnnotSelf::Caret_Sy, CaretSyMap())
        .OmitDefault()
        .When("Subtype", {"Ink"})
        .Custom("InkList", ReadInkList, WriteInkList, [](const AnnotSelf& a) { return a.Ink_InkList.empty(); })
        .Required(ERR_PDF_STRUCTURE)
        .When("Subtype", {"Popup"})
        .Member("Parent", &AnnotSelf::Popup_Parent)
        .Member("Open", &AnnotSelf::Popup_Open)
        .OmitDefault()
        .When("Subtype", {"FileAttachment"})
        .Member("FS", In(&AnnotSelf::fileAttachment, &FileAttachment::FS))
        .Custom("Name", ReadAttachmentIcon, WriteAttachmentIcon)
        .When("Subtype", {"Sound"})
        .Member("Sound", In(&AnnotSelf::sound, &Sound::Sound))
        .Member("Name", In(&AnnotSelf::sound, &Sound::Name))
        .OmitDefault()
        .When("Subtype", {"Movie"})
        .Member("T", &AnnotSelf::Movie_T)
        .Member("Movie", &AnnotSelf::Movie_Movie)
        .Alternatives("A", &AnnotSelf::Movie_A_Activation, &AnnotSelf::Movie_A)
        .When("Subtype", {"Screen"})
        .Member("T", &AnnotSelf::Screen_T)
        .Member("MK", &AnnotSelf::Screen_MK)
        .Member("A", &AnnotSelf::Screen_A)
        .Member("AA", &AnnotSelf::Screen_AA)
        .When("Subtype", {"PrinterMark"})
        .Member("MN", &AnnotSelf::PrinterMark_MN)
        .When("Subtype", {"TrapNet"})
        .Member("LastModified", &AnnotSelf::TrapNet_LastModified)
        .Member("Version", &AnnotSelf::TrapNet_Version)
        .Member("AnnotStates", &AnnotSelf::TrapNet_AnnotStates)
        .Member("FontFauxing", &AnnotSelf::TrapNet_FontFauxing)
        .When("Subtype", {"Watermark"})
        .Member("FixedPrint", &AnnotSelf::Watermark_FixedPrint)
        .Member("Rotate", &AnnotSelf::Stamp_Rotate)
        .OmitDefault()
        .When("Subtype", {"3D"})
        .Alternatives("3DD", In(&AnnotSelf::threeD, &ThreeD::ThreeDD_Reference),
                      In(&AnnotSelf::threeD, &ThreeD::ThreeDD))
        .Alternatives("3DV", In(&AnnotSelf::threeD, &ThreeD::ThreeDV_View),
                      In(&AnnotSelf::threeD, &ThreeD::ThreeDV_Name), In(&AnnotSelf::threeD, &ThreeD::ThreeDV_Stream),
                      In(&AnnotSelf::threeD, &ThreeD::ThreeDV))
        .Member("3DA", In(&AnnotSelf::threeD, &ThreeD::ThreeDA))
        .Member("3DI", In(&AnnotSelf::threeD, &ThreeD::ThreeDI))
        .Member("3DB", In(&AnnotSelf::threeD, &ThreeD::ThreeDB));
}

} // namespace

bool Dictionary_Annotation::IsMarkup(AnnotSubtype subtype)
{
    const std::uint32_t value = static_cast<std::uint32_t>(subtype);
    return value - 2 < 13 || value == 0 || value == 16 || value == 17;
}

// Rows read in this order and written in it; the entries of a subtype's group
// only while `subtype` is that subtype. Where one key takes several kinds the
// members are listed last to first: reading gives the value to the member of
// its kind, writing takes the last member set.
PDL_ADP_SCHEMA(Dictionary_Annotation)
{
    Schema<AnnotSelf> schema;
    CommonAndMarkupRows(schema);
    NoteLinkAndShapeRows(schema);
    MarkupAndMediaRows(schema);
    return schema;
}

// --- Name constants ---

#define QVT_NAME(scope, constant, text) const COS::NameString Dictionary_Annotation::scope::constant = N(text);
#define QVT_TEXT(scope, constant, text) const std::u16string Dictionary_Annotation::scope::constant = u"" text;

QVT_NAME(Text::Name, comment, "Comment")
QVT_NAME(Text::Name, help, "Help")
QVT_NAME(Text::Name, insert, "Insert")
QVT_NAME(Text::Name, key, "Key")
QVT_NAME(Text::Name, newParagraph, "NewParagraph")
QVT_NAME(Text::Name, note, "Note")
QVT_NAME(Text::Name, paragraph, "Paragraph")
QVT_NAME(Text::Name, check, "Check")
QVT_NAME(Text::Name, checkmark, "Checkmark")
QVT_NAME(Text::Name, circle, "Circle")
QVT_NAME(Text::Name, cross, "Cross")
QVT_NAME(Text::Name, crossHairs, "CrossHairs")
QVT_NAME(Text::Name, rightArrow, "RightArrow")
QVT_NAME(Text::Name, rightPointer, "RightPointer")
QVT_NAME(Text::Name, star, "Star")
QVT_NAME(Text::Name, upArrow, "UpArrow")
QVT_NAME(Text::Name, upLeftArrow, "UpLeftArrow")
QVT_TEXT(Text::State, marked, "Marked")
QVT_TEXT(Text::State, unmarked, "Unmarked")
QVT_TEXT(Text::State, accepted, "Accepted")
QVT_TEXT(Text::State, rejected, "Rejected")
QVT_TEXT(Text::State, cancelled, "Cancelled")
QVT_TEXT(Text::State, completed, "Completed")
QVT_TEXT(Text::State, none, "None")
QVT_TEXT(Text::StateModel, marked, "Marked")
QVT_TEXT(Text::StateModel, review, "Review")
QVT_NAME(FreeText::IT, freeTextCallout, "FreeTextCallout")
QVT_NAME(FreeText::IT, freeTextTypeWriter, "FreeTextTypeWriter")
QVT_NAME(Line::IT, lineArrow, "LineArrow")
QVT_NAME(Line::IT, lineDimension, "LineDimension")
QVT_NAME(PolygonAndPolyLine::IT, polygonCloud, "PolygonCloud")
QVT_NAME(PolygonAndPolyLine::IT, polygonDimension, "PolygonDimension")
QVT_NAME(PolygonAndPolyLine::IT, polyLineDimension, "PolyLineDimension")
QVT_NAME(Stamp::Name, approved, "Approved")
QVT_NAME(Stamp::Name, asIs, "AsIs")
QVT_NAME(Stamp::Name, confidential, "Confidential")
QVT_NAME(Stamp::Name, departmental, "Departmental")
QVT_NAME(Stamp::Name, draft, "Draft")
QVT_NAME(Stamp::Name, experimental, "Experimental")
QVT_NAME(Stamp::Name, expired, "Expired")
QVT_NAME(Stamp::Name, final, "Final")
QVT_NAME(Stamp::Name, forComment, "ForComment")
QVT_NAME(Stamp::Name, forPublicRelease, "ForPublicRelease")
QVT_NAME(Stamp::Name, notApproved, "NotApproved")
QVT_NAME(Stamp::Name, notForPublicRelease, "NotForPublicRelease")
QVT_NAME(Stamp::Name, sold, "Sold")
QVT_NAME(Stamp::Name, topSecret, "TopSecret")
QVT_NAME(Stamp::Name, sbApproved, "SBApproved")
QVT_NAME(Stamp::Name, sbCompleted, "SBCompleted")
QVT_NAME(Stamp::Name, sbConfidential, "SBConfidential")
QVT_NAME(Stamp::Name, sbDraft, "SBDraft")
QVT_NAME(Stamp::Name, sbFinal, "SBFinal")
QVT_NAME(Stamp::Name, sbForComment, "SBForComment")
QVT_NAME(Stamp::Name, sbForPublicRelease, "SBForPublicRelease")
QVT_NAME(Stamp::Name, sbInformationOnly, "SBInformationOnly")
QVT_NAME(Stamp::Name, sbNotApproved, "SBNotApproved")
QVT_NAME(Stamp::Name, sbNotForPublicRelease, "SBNotForPublicRelease")
QVT_NAME(Stamp::Name, sbPreliminaryResults, "SBPreliminaryResults")
QVT_NAME(Stamp::Name, sbVoid, "SBVoid")
QVT_NAME(Stamp::Name, sbRejected, "SBRejected")
QVT_NAME(Stamp::Name, shAccepted, "SHAccepted")
QVT_NAME(Stamp::Name, shInitialHere, "SHInitialHere")
QVT_NAME(Stamp::Name, shSignHere, "SHSignHere")
QVT_NAME(Stamp::Name, shWitness, "SHWitness")
QVT_NAME(FileAttachment::Name, graph, "Graph")
QVT_NAME(FileAttachment::Name, paperclip, "Paperclip")
QVT_NAME(FileAttachment::Name, pushPin, "PushPin")
QVT_NAME(FileAttachment::Name, tag, "Tag")
QVT_NAME(Sound::Name, speaker, "Speaker")
QVT_NAME(Sound::Name, mic, "Mic")

#undef QVT_NAME
#undef QVT_TEXT
#undef QVT_MARKUP_SUBTYPES

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
