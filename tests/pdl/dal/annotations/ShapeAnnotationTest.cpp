// Shape annotations: squares and circles, lines, polygons and polylines, ink
// and carets: their entries, rectangles with drawing margins, the appearance
// they drop, and what a saved file holds of them.
#include <gtest/gtest.h>

#include <cmath>

#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Caret.h"
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/Ink.h"
#include "pdl/dal/annotations/Line.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "pdl/dal/annotations/Square.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Checks the drawn shape annotations by changing them through their setters and comparing four
// things: the getters, the raw dictionary, the appearance stream and the saved file. Most fixtures
// are written by Make from entry strings and carry a modification date in 2000, so Year tells
// whether a setter stamped the annotation. HasAP tells in the same way whether a setter dropped
// the appearance. Those two effects are independent, and much of the file pins down which setter
// has which. The rectangle tests share one idea, a margin added on reading and taken off on
// writing, which ink does not follow.
typedef Annotation::ColorRGB ColorRGB;
typedef Annotation::FormHandle FormHandle;
typedef Line::LineEndingStyle Ending;
typedef ADP::Dictionary_BorderEffect::S Effect;

// Goes into fixture entries whose test later asks Year: 2000 still there means that no setter
// stamped /M.
const std::string kOld = "/M (D:20000101000000Z) ";
// The head of a form's dictionary. Users append the box, then a bar and the content, in the shape
// Make splits.
const std::string kForm = "/Type /XObject /Subtype /Form ";

// Holds the fixture builder and the short ways to look at an annotation: typed, raw, by its stream
// and as printed from a saved file. Tests that only need an empty page use NewDocument instead.
class ShapeAnnotationTest : public DalTest {
protected:
    // A 200 x 200 page whose annotations (objects 10 on) carry the given
    // entries; `objects` (numbered 20 on) are streams given as
    // "dictionary|content" or plain objects.
    Document::Ptr Make(const std::vector<std::string>& annots, const std::vector<std::string>& objects = {})
    {
        // Annotations are numbered from 10 and further objects from 20, so ten annotations fit
        // before the numbers meet. Entry strings refer to the second group by number: the first of
        // `objects` is "20 0 R", the next "21 0 R".
        PdfText pdf;
        std::string refs;
        for (std::size_t i = 0; i < annots.size(); ++i) {
            // Collects the /Annots list while the objects are written; two annotations give "10 0
            // R 11 0 R ". This is why the page object can only be written after the loop.
            refs += std::to_string(10 + i) + " 0 R ";
            pdf.Obj(10 + i, "<< /Type /Annot " + annots[i] + " >>");
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Only the first bar splits, so the dictionary part can't contain one but the content
            // may.
            const std::size_t bar = objects[i].find('|');
            if (bar == std::string::npos)
                pdf.Obj(20 + i, objects[i]);
            else
                pdf.Stream(20 + i, objects[i].substr(0, bar), objects[i].substr(bar + 1));
        }
        // /Size is one more than the highest number used: with two further objects, 20 and 21, it
        // is 22.
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" + refs + "] >>")
            .XRef("/Size " + std::to_string(20 + objects.size()) + " /Root 1 0 R");
        // The counter gives each document of a test its own file name, as some tests have more
        // than one open.
        return OpenBytes(pdf.Text(), 0, "in" + std::to_string(m_Made++) + ".pdf");
    }
    int m_Made = 0;

    // The index counts from 0 in the order of /Annots, so in a document from Make it stands for
    // object 10 + index. A wrong type gives null, which is reported here.
    template <class T>
    static boost::shared_ptr<T> At(const Document::Ptr& doc, std::size_t index)
    {
        const boost::shared_ptr<T> annotation =
            boost::dynamic_pointer_cast<T>(doc->GetPage(1)->GetRootAnnotations().at(index));
        EXPECT_TRUE(annotation);
        return annotation;
    }
    // Needed where a getter would hide the stored value, such as a /Rect without its margin or an
    // entry that is missing and read as a default.
    static ADP::Dictionary_Annotation& Dict(const Annotation& a)
    {
        Annotation::AnnotHandle handle = a.GetAnnotADP();
        return *handle.operator->();
    }
    static bool HasAP(const Annotation& a) { return !Dict(a).AP.IsEmpty(); }
    // The year of /M: 2000 in the fixtures until a setter stamps it.
    static int Year(const Annotation& a)
    {
        Date date;
        std::wstring text;
        a.GetModificationDate(date, text);
        return date.GetYear();
    }
    // Turns the stream into one line of text, so an expected stream can be written as a string
    // with single spaces.
    static std::string Content(const FormHandle& form)
    {
        FormHandle held = form;
        return Compact(held->m_Data.Get());
    }
    // Uses EXPECT because the fatal ASSERT macros only work in functions that return void; the
    // path is returned even if the check failed.
    std::string Saved(Document& doc, const std::string& name)
    {
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }
    // Finds the annotation in the saved file by the object number it has in memory. Nested direct
    // dictionaries are printed inside it, which the /BE checks make use of.
    std::string Shown(const std::string& path, const Annotation& a)
    {
        return Qpdf("--show-object=" + std::to_string(a.GetAnnotADP().GetObjID().objNo) + " " + path);
    }
};

ColorRGB Rgb(double r, double g, double b)
{
    return ColorRGB({r, g, b});
}

// The `none` flag marks the absence of a colour, which differs from black.
ColorRGB NoColor()
{
    ColorRGB none;
    none.none = true;
    return none;
}

// --- Squares and circles ---

TEST_F(ShapeAnnotationTest, NewSquareAndCircleStartWithoutShapeEntries)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const Square::Ptr square = page->AddRootSquare(PDL::RectAltUS(10, 10, 60, 40), L"");
    const Circle::Ptr circle = page->AddRootCircle(PDL::RectAltUS(70, 10, 120, 40), L"");
    // Reading falls back to a value when an entry is missing: style S, intensity 0, no colour, and
    // -1 for each side of the indent, which keeps a missing /RD apart from one of zeros.
    EXPECT_EQ(Effect::S, square->GetBorderEffect());
    EXPECT_EQ(0.0, square->GetBorderEffectIntensity());
    EXPECT_TRUE(square->GetInteriorColor().none);
    const InnerIndent indent = circle->GetInnerIndent();
    EXPECT_EQ((std::array<double, 4>{-1, -1, -1, -1}),
              (std::array<double, 4>{indent.bottom, indent.top, indent.left, indent.right}));
    EXPECT_EQ("10 10 60 40", BoxText(square->GetRect()));
    EXPECT_FALSE(HasAP(*square));
    // Points live in the appearance stream, so without /AP there is nothing to look in and the
    // getter throws instead of returning an empty list.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { circle->GetBezierPoints(); }));

    // Wrapping the other twin's dictionary.
    const CEL::Errors errors = COS::Testing::ErrorsOf(
        [&] { Square(circle->GetAnnotADP(), circle->GetPageADP(), circle->GetCore()); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), errors[0].GetCode());
    EXPECT_EQ(L"5", errors[0].GetData(0));

    const std::string path = Saved(*doc, "new.pdf");
    EXPECT_NE(std::string::npos, Shown(path, *square).find("/Subtype /Square"));
    // The fallback values reported above must not be written to the file as if they had been set.
    const std::string shown = Shown(path, *circle);
    EXPECT_EQ(std::string::npos, shown.find("/IC")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("/BE")) << shown;
}

// The cloud margin grows the reported rectangle; SetRect shrinks by it and
// compares with the stored /Rect, so handing back what GetRect said changes
// nothing.
TEST_F(ShapeAnnotationTest, CloudyBorderGrowsTheReportedRectangle)
{
    const Document::Ptr doc = Make({"/Subtype /Square /Rect [100 100 200 150] /Border [0 0 3] " + kOld +
                                        "/BE << /S /C /I 2 >>",
                                    "/Subtype /Circle /Rect [0 0 50 50] /Border [0 0 0] /BE << /S /C /I 1 >>",
                                    "/Subtype /Circle /Rect [0 0 50 50] /BE << /S /C /I 0 >>"});
    const Square::Ptr square = At<Square>(doc, 0);
    // The margin is 7 * width 3 * intensity 2 = 42, so 100 becomes 58, 200 becomes 242 and 150
    // becomes 192.
    EXPECT_EQ("58 58 242 192", BoxText(square->GetRect()));
    // Shrinking 58 58 242 192 by 42 gives the stored box again. Comparing with the reported
    // rectangle instead would move /Rect or stamp /M on a plain round trip.
    square->SetRect(square->GetRect());
    EXPECT_EQ("100 100 200 150", BoxText(Dict(*square).Rect));
    EXPECT_EQ(2000, Year(*square));
    // The width enters the margin; /Rect stays.
    square->SetBorderLineWidth(1);
    // With width 1 the margin falls to 7 * 1 * 2 = 14.
    EXPECT_EQ("86 86 214 164", BoxText(square->GetRect()));
    // Narrower than twice the margin: stored as nothing.
    square->SetRect(PDL::RectAltUS(0, 0, 20, 20));
    // 20 is less than 2 * 14. The reported rectangle is then the margin alone around the origin,
    // so here GetRect does not return what SetRect was given.
    EXPECT_EQ("0 0 0 0", BoxText(Dict(*square).Rect));
    EXPECT_EQ("-14 -14 14 14", BoxText(square->GetRect()));

    // Width 0 counts as 1 for the margin, giving 7 * 1 * 1 = 7. Intensity 0 gives no margin even
    // with the cloudy style.
    EXPECT_EQ("-7 -7 57 57", BoxText(At<Circle>(doc, 1)->GetRect()));
    EXPECT_EQ("0 0 50 50", BoxText(At<Circle>(doc, 2)->GetRect()));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { square->SetRect(PDL::RectAltUS(0, 0, NAN, 10)); }));
}

TEST_F(ShapeAnnotationTest, BorderEffectEntries)
{
    const Document::Ptr doc = Make({"/Subtype /Square /Rect [0 0 50 50] " + kOld,
                                    "/Subtype /Circle /Rect [0 0 50 50] /BE 20 0 R",
                                    "/Subtype /Square /Rect [0 0 50 50] /BE 20 0 R",
                                    "/Subtype /Circle /Rect [0 0 50 50] /AP << /N 21 0 R >>"},
                                   {"<< /S /S /I 1 >>", kForm + "/BBox [0 0 50 50]|0 0 50 50 re f"});
    const Square::Ptr square = At<Square>(doc, 0);
    // Both ends of the range 0 to 2 are allowed. NaN is in the refused list because it compares
    // false with every bound, so a test written as "below 0 or above 2" would let it through.
    for (const double good : {0.0, 2.0}) {
        square->SetBorderEffectIntensity(good);
        EXPECT_EQ(good, square->GetBorderEffectIntensity());
    }
    for (const double bad : {2.5, -0.1, double(NAN)}) {
        const CEL::Errors errors = COS::Testing::ErrorsOf([&] { square->SetBorderEffectIntensity(bad); });
        ASSERT_EQ(1u, errors.size()) << bad;
        EXPECT_EQ(Code(ERR_WRONG_PARAM), errors[0].GetCode());
    }
    EXPECT_LT(2000, Year(*square));
    // A shared indirect /BE changes for both.
    At<Circle>(doc, 1)->SetBorderEffect(Effect::C);
    EXPECT_EQ(Effect::C, At<Square>(doc, 2)->GetBorderEffect());
    EXPECT_EQ(1.0, At<Square>(doc, 2)->GetBorderEffectIntensity());
    // Colour and border effect keep an appearance.
    const Circle::Ptr drawn = At<Circle>(doc, 3);
    drawn->SetBorderEffect(Effect::C);
    drawn->SetInteriorColor(Rgb(0, 0, 1));
    EXPECT_TRUE(HasAP(*drawn));

    // A new /BE of the style alone, and one of the intensity alone.
    const Document::Ptr fresh = NewDocument();
    const Square::Ptr styled = fresh->GetPage(1)->AddRootSquare(PDL::RectAltUS(10, 10, 50, 50), L"");
    const Circle::Ptr intense = fresh->GetPage(1)->AddRootCircle(PDL::RectAltUS(10, 10, 50, 50), L"");
    // Each setter writes just its own key; the other is left out and not filled with its default.
    styled->SetBorderEffect(Effect::C);
    intense->SetBorderEffectIntensity(1.5);
    const std::string path = Saved(*fresh, "effects.pdf");
    const std::string a = Shown(path, *styled), b = Shown(path, *intense);
    EXPECT_NE(std::string::npos, a.find("/S /C")) << a;
    // The space after the key matters: "/S" alone would also match "/Subtype".
    EXPECT_EQ(std::string::npos, a.find("/I ")) << a;
    EXPECT_NE(std::string::npos, b.find("/I 1.5")) << b;
    EXPECT_EQ(std::string::npos, b.find("/S ")) << b;
}

TEST_F(ShapeAnnotationTest, InteriorColourAndInnerIndent)
{
    const Document::Ptr doc =
        Make({"/Subtype /Square /Rect [0 0 10 10] /IC [0 1] " + kOld + "/RD [1 2 3 4] /AP << /N 20 0 R >>",
              "/Subtype /Circle /Rect [0 0 3 10] /RD [1 2 3 4] /IC [1] " + kOld},
             {kForm + "/BBox [0 0 10 10]|0 0 10 10 re f"});
    const Square::Ptr square = At<Square>(doc, 0);
    const Circle::Ptr circle = At<Circle>(doc, 1);
    // [0 1] has two numbers, which fits no colour model (1 is gray, 3 RGB, 4 CMYK), so it is read
    // as no colour and not as an error.
    EXPECT_TRUE(square->GetInteriorColor().none);
    // An equal colour changes nothing; gray is stored as one number.
    circle->SetInteriorColor(ColorRGB({1.0}));
    EXPECT_EQ(2000, Year(*circle));
    square->SetInteriorColor(Rgb(0.2, 0.2, 0.2));
    // Three equal components are reduced to gray, so 0.2 0.2 0.2 leaves one number in /IC.
    EXPECT_EQ(1u, Dict(*square).Square_IC.size());
    square->SetInteriorColor(NoColor());
    EXPECT_TRUE(Dict(*square).Square_IC.empty());

    const InnerIndent read = square->GetInnerIndent();
    // The arrays here are listed bottom, top, left, right, while /RD [1 2 3 4] is left, top,
    // right, bottom; hence 4, 2, 1, 3.
    EXPECT_EQ((std::array<double, 4>{4, 2, 1, 3}), (std::array<double, 4>{read.bottom, read.top, read.left, read.right}));
    // 1 + 3 exceeds the width 3.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { circle->GetInnerIndent(); }));

    InnerIndent wide;
    wide.left = 6;
    wide.right = 5;
    wide.top = wide.bottom = 0;
    // 6 + 5 = 11 exceeds the width 10. The check comes before any change, so both the appearance
    // and the old indent survive.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { square->SetInnerIndent(wide); }));
    EXPECT_TRUE(HasAP(*square));
    EXPECT_EQ(4.0, square->GetInnerIndent().bottom);
    // Sums equal to the size are taken; the stale appearance goes.
    wide.right = 4;
    wide.top = -1;
    // 6 + 4 = 10 just fits. The -1 at the top is accepted as well, so a single side may be
    // negative.
    square->SetInnerIndent(wide);
    EXPECT_FALSE(HasAP(*square));
    EXPECT_EQ(-1.0, square->GetInnerIndent().top);
    wide.left = NAN;
    // NaN gets the code for a bad parameter, not the one for sides that don't fit.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { square->SetInnerIndent(wide); }));
    // A negative number is written as given and read back from the file as 0.
    const std::string path = Saved(*doc, "indent.pdf");
    const Document::Ptr again = OpenBytes(ReadFile(path), 0, "again.pdf");
    EXPECT_EQ(0.0, At<Square>(again, 0)->GetInnerIndent().top);
    EXPECT_EQ(6.0, At<Square>(again, 0)->GetInnerIndent().left);
}

// The first path of a circle's appearance as points, read and written in
// place.
TEST_F(ShapeAnnotationTest, CircleBezierPoints)
{
    // One start point and four curves of three points each, 1 + 4 * 3 = 13. The first circle
    // closes this path with "h" and has a second path behind it, the second circle lacks the "h",
    // and the third has no path.
    const std::string curves = "0 10 m 0 5 5 0 10 0 c 15 0 20 5 20 10 c 20 15 15 20 10 20 c 5 20 0 15 0 10 c";
    const std::string form = kForm + "/BBox [0 0 20 20]|";
    const Document::Ptr doc = Make({"/Subtype /Circle /Rect [0 0 20 20] " + kOld + "/AP << /N 20 0 R >>",
                                    "/Subtype /Circle /Rect [0 0 20 20] /AP << /N 21 0 R >>",
                                    "/Subtype /Circle /Rect [0 0 20 20] /AP << /N 22 0 R >>"},
                                   {form + "1 0 0 RG " + curves + " h S 0 0 m 1 1 2 2 3 3 c S",
                                    form + curves + " S", form + "1 0 0 RG"});
    const Circle::Ptr circle = At<Circle>(doc, 0);
    const std::vector<PDL::PointUS> points = circle->GetBezierPoints();
    ASSERT_EQ(13u, points.size());
    EXPECT_EQ(10.0, points[0].y);
    // Index 4 is the first control point of the second curve, after the start point and the three
    // points of the first curve.
    EXPECT_EQ(15.0, points[4].x);
    // A first path that is not closed is an error in the file's structure, whereas a stream
    // without a path gives an empty list.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { At<Circle>(doc, 1)->GetBezierPoints(); }));
    EXPECT_TRUE(At<Circle>(doc, 2)->GetBezierPoints().empty());

    std::vector<PDL::PointUS> seven(7, PDL::PointUS(1, 1));
    // Seven points are a start and two curves. Only those operands are replaced: the third and
    // fourth curve, the "h" and the second path stay as they were, so a shorter list does not
    // shorten the path.
    circle->SetBezierPoints(seven);
    // The handle is taken once and read again after the next setter, which shows that the points
    // are written into the same stream object.
    const FormHandle n = Dict(*circle).AP->N;
    EXPECT_EQ("1 0 0 RG 1 1 m 1 1 1 1 1 1 c 1 1 1 1 1 1 c 20 15 15 20 10 20 c 5 20 0 15 0 10 c h S 0 0 m 1 1 2 2 3 3 c S",
              Content(n));
    EXPECT_EQ(2000, Year(*circle));
    // Five curves: the fifth goes in before "h".
    circle->SetBezierPoints(std::vector<PDL::PointUS>(16, PDL::PointUS(2, 2)));
    EXPECT_NE(std::string::npos, Content(n).find("2 2 2 2 2 2 c 2 2 2 2 2 2 c h S")) << Content(n);
    EXPECT_EQ(16u, circle->GetBezierPoints().size());
    // No "m": the path goes in front.
    const Circle::Ptr empty = At<Circle>(doc, 2);
    empty->SetBezierPoints({PDL::PointUS(1, 2), PDL::PointUS(3, 4), PDL::PointUS(5, 6), PDL::PointUS(7, 8)});
    EXPECT_EQ("1 2 m 3 4 5 6 7 8 c 1 0 0 RG", Content(Dict(*empty).AP->N));
    // None of these counts is a start point plus whole curves of three points.
    for (const std::size_t count : {0u, 2u, 5u})
        EXPECT_EQ(Code(ERR_WRONG_PARAM),
                  LastCode([&] { circle->SetBezierPoints(std::vector<PDL::PointUS>(count)); }))
            << count;
    Saved(*doc, "curves.pdf");
}

// --- Lines ---

TEST_F(ShapeAnnotationTest, LineRectangleAndEndings)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const Line::Ptr line = page->AddRootLine(PDL::SegmentUS(10, 20, 110, 20), L"");
    EXPECT_EQ("10 20 110 20", BoxText(Dict(*line).Rect));
    // The segment is flat, so its stored box has no height. The axis thinner than the border width
    // 1 is widened to it around its middle: 20 becomes 19.5 to 20.5.
    EXPECT_EQ("10 19.5 110 20.5", BoxText(line->GetRect()));
    line->SetLineEnding(Ending::OpenArrow, Ending::None);
    line->SetBorderLineWidth(2);
    // One ending is enough for the full margin on all sides: 7 * 2 = 14, so 10 becomes -4 and 110
    // becomes 124.
    EXPECT_EQ("-4 6 124 34", BoxText(line->GetRect()));
    line->SetBorderLineWidth(0);
    // Width 0 counts as 1, so the margin is 7 and not 0.
    EXPECT_EQ("3 13 117 27", BoxText(line->GetRect()));
    line->SetRect(PDL::RectAltUS(0, 0, 100, 50));
    EXPECT_EQ("7 7 93 43", BoxText(Dict(*line).Rect));
    EXPECT_EQ("0 0 100 50", BoxText(line->GetRect()));
    // 13 is less than twice the margin 7, although the height 50 would be enough.
    line->SetRect(PDL::RectAltUS(0, 0, 13, 50));
    EXPECT_EQ("0 0 0 0", BoxText(Dict(*line).Rect));

    // Without endings only one axis widens, x first.
    const Line::Ptr dot = page->AddRootLine(PDL::RectAltUS(0, 0, 0.5, 0.5), L"");
    dot->SetBorderLineWidth(2);
    // Both sides, 0.5, are thinner than the border width 2, but only x grows to 2 around its
    // middle 0.25: -0.75 to 1.25.
    EXPECT_EQ("-0.75 0 1.25 0.5", BoxText(dot->GetRect()));
    // A line made from a rectangle has no end points yet, which reads as four zeros.
    const PDL::SegmentUS none = dot->GetCoordinates();
    EXPECT_EQ((std::array<double, 4>{0, 0, 0, 0}), (std::array<double, 4>{none.x1, none.y1, none.x2, none.y2}));

    // Coinciding or non-finite ends make no line and leave nothing behind.
    const std::size_t before = page->GetRootAnnotations().size();
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddRootLine(PDL::SegmentUS(5, 5, 5, 5), L""); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddRootLine(PDL::SegmentUS(5, 5, INFINITY, 5), L""); }));
    EXPECT_EQ(before, page->GetRootAnnotations().size());

    const std::string shown = Shown(Saved(*doc, "line.pdf"), *line);
    EXPECT_NE(std::string::npos, shown.find("/LE [")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/OpenArrow")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/L [")) << shown;
}

// Geometry setters drop the appearance, the ending setter even without a
// change; moved points keep /Rect over the line.
TEST_F(ShapeAnnotationTest, LineGeometrySettersAndTheAppearance)
{
    const std::string ap = "/AP << /N 20 0 R >> ";
    const Document::Ptr doc =
        Make({"/Subtype /Line /Rect [0 0 100 10] /L [0 5 100 5] /LE [/None /Square] " + kOld + ap,
              "/Subtype /Line /Rect [0 0 100 10] /L [0 5 100 5] " + kOld + ap,
              "/Subtype /Line /Rect [0 0 100 10] /L [0 5 100 5] " + kOld + ap},
             {kForm + "/BBox [0 0 100 10]|0 5 m 100 5 l S"});
    const Line::Ptr endings = At<Line>(doc, 0), moved = At<Line>(doc, 1), kept = At<Line>(doc, 2);
    // The same endings as stored: the appearance goes but /M is not stamped, so dropping and
    // stamping must not be tied together in this setter.
    endings->SetLineEnding(Ending::None, Ending::Square);
    EXPECT_FALSE(HasAP(*endings));
    EXPECT_EQ(2000, Year(*endings));
    // Unlike the endings, equal coordinates are compared first and leave the appearance alone.
    kept->SetCoordinates(PDL::SegmentUS(0, 5, 100, 5));
    EXPECT_TRUE(HasAP(*kept));
    // Inside /Rect: /Rect as it was. Outside: grown to the line and its
    // stroke.
    kept->SetCoordinates(PDL::SegmentUS(10, 2, 90, 8));
    EXPECT_FALSE(HasAP(*kept));
    EXPECT_EQ("0 0 100 10", BoxText(Dict(*kept).Rect));
    moved->SetCoordinates(PDL::SegmentUS(-20, 5, 150, 40));
    // The line with half its stroke spans -20.5 4.5 150.5 40.5. Joined with the old 0 0 100 10
    // this gives -20.5 0 150.5 40.5: /Rect only grows, it is not fitted to the new line.
    EXPECT_EQ("-20.5 0 150.5 40.5", BoxText(Dict(*moved).Rect));
    EXPECT_LT(2000, Year(*moved));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { moved->SetCoordinates(PDL::SegmentUS(0, 0, NAN, 1)); }));
    // Colour and rectangle keep it.
    const Document::Ptr other = Make({"/Subtype /Line /Rect [0 0 100 10] /L [0 5 100 5] " + ap},
                                     {kForm + "/BBox [0 0 100 10]|0 5 m 100 5 l S"});
    const Line::Ptr line = At<Line>(other, 0);
    line->SetInteriorColor(Rgb(1, 0, 0));
    line->SetColor(Rgb(0, 1, 0));
    line->SetRect(PDL::RectAltUS(0, 0, 50, 50));
    EXPECT_TRUE(HasAP(*line));
    Saved(*doc, "moved.pdf");
}

TEST_F(ShapeAnnotationTest, LineLeaderLinesCaptionMeasureAndIntent)
{
    const Document::Ptr doc = Make({"/Subtype /Line /Rect [0 0 100 10] /L [0 5 100 5] " + kOld,
                                    "/Subtype /Line /Rect [0 0 100 10] /L [0 5 100 5] /CO [1 2 3] /IC [0 1]",
                                    "/Subtype /Line /Rect [0 0 100 10] /L [0 5 100 5] /Measure 20 0 R"},
                                   {"<< /Type /Measure /Subtype /GEO >>"});
    const Line::Ptr line = At<Line>(doc, 0), odd = At<Line>(doc, 1);
    // The length may be negative, while the extension and the offset below may not; 0 is allowed
    // for the extension.
    line->SetLeaderLineLength(-5);
    EXPECT_EQ(-5.0, line->GetLeaderLineLength());
    line->SetLeaderLineExtensionLength(0);
    line->SetLeaderLineOffsetLength(2.5);
    EXPECT_EQ(2.5, line->GetLeaderLineOffsetLength());
    const std::vector<std::function<void()> > refused = {
        [&] { line->SetLeaderLineExtensionLength(-0.01); }, [&] { line->SetLeaderLineOffsetLength(-1); },
        [&] { line->SetLeaderLineLength(NAN); },            [&] { line->SetLeaderLineExtensionLength(INFINITY); },
        [&] { line->SetCaptionOffset(NAN, true); },         [&] { line->SetBorderLineWidth(NAN); },
        [&] { line->SetBorderLineWidth(INFINITY); },
    };
    // The index is printed on failure, as the calls in the list can't be told apart otherwise.
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode(refused[i])) << i;
    // The refused -0.01 and INFINITY have not replaced the 0 set before.
    EXPECT_EQ(0.0, line->GetLeaderLineExtensionLength());

    EXPECT_EQ(0.0, line->GetCaptionOffset(true));
    line->SetCaptionOffset(3, false);
    // `true` means the first number of /CO and `false` the second. Setting one where /CO is
    // missing fills the other with 0.
    EXPECT_EQ((std::vector<double>{0, 3}), Dict(*line).Line_CO);
    // /CO [1 2 3] does not have two numbers. The setter refuses it too and does not repair the
    // array.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { odd->GetCaptionOffset(true); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { odd->SetCaptionOffset(1, true); }));
    EXPECT_TRUE(odd->GetInteriorColor().none);

    // The measure: no /M stamp; "RL" clears it.
    EXPECT_EQ(COS::NameConvert("RL"), At<Line>(doc, 1)->GetMeasure());
    EXPECT_EQ(COS::NameConvert("GEO"), At<Line>(doc, 2)->GetMeasure());
    odd->SetMeasure(COS::NameConvert("XY"));
    EXPECT_EQ(COS::NameConvert("XY"), odd->GetMeasure());
    odd->SetMeasure(COS::NameConvert("RL"));
    EXPECT_TRUE(Dict(*odd).Line_Measure.IsEmpty());
    // An empty name does not clear the measure; it is an error here, while SetIntent below takes
    // an empty name to remove the intent.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { odd->SetMeasure(COS::NameString()); }));

    line->SetIntent(COS::NameConvert("LineDimension"));
    // The names are compared with their case: "lineArrow" is refused for its small l, and the
    // error carries the refused name.
    const CEL::Errors errors = COS::Testing::ErrorsOf([&] { line->SetIntent(COS::NameConvert("lineArrow")); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(L"lineArrow", errors[0].GetData(0));
    line->SetIntent(COS::NameString());
    EXPECT_TRUE(line->GetIntent().empty());
    // The caption positioning compares, the display switch does not.
    const Document::Ptr fresh = Make({"/Subtype /Line /Rect [0 0 100 10] /L [0 5 100 5] " + kOld});
    const Line::Ptr caption = At<Line>(fresh, 0);
    // Inline is already what the missing entry means, so nothing is written and the date stays.
    caption->SetCaptionPositioning(Line::CaptionPositioning::Inline);
    EXPECT_EQ(2000, Year(*caption));
    caption->SetDisplayCaption(false);
    EXPECT_LT(2000, Year(*caption));
    Saved(*doc, "entries.pdf");
}

// --- Polygons and polylines ---

TEST_F(ShapeAnnotationTest, PolygonMargins)
{
    struct Case {
        const char* entries;
        double margin;
    };
    const Case cases[] = {
        {"", 0},
        {"/Border [0 0 0] /LE [/OpenArrow /None]", 7},
        {"/Border [0 0 2] /LE [/None /Square]", 14},
        {"/Border [0 0 3] /BE << /S /C /I 2 >>", 42},
        {"/Border [0 0 3] /BE << /S /C /I 2 >> /LE [/Butt /None]", 42},
        {"/BE << /S /C /I 0 >>", 0},
        {"/Border [0 0 2] /BE << /S /S /I 2 >>", 0},
    };
    for (const Case& c : cases) {
        // Names the entries of the failing case, since the expectations below are the same lines
        // for each of them.
        SCOPED_TRACE(c.entries);
        for (const char* subtype : {"Polygon", "PolyLine"}) {
            const Document::Ptr doc = Make({std::string("/Subtype /") + subtype +
                                            " /Rect [100 100 200 150] /Vertices [100 100 200 150] " + kOld +
                                            c.entries});
            const Annotation::Ptr a = doc->GetPage(1)->GetRootAnnotations().at(0);
            const double m = c.margin;
            EXPECT_EQ(BoxText(PDL::RectAltUS(100 - m, 100 - m, 200 + m, 150 + m)), BoxText(a->GetRect()));
            // Margin added on reading and taken off on writing must cancel exactly, or a round
            // trip would stamp /M.
            a->SetRect(a->GetRect());
            EXPECT_EQ(2000, Year(*a));
        }
    }
    // Narrower than twice the margin.
    const Document::Ptr doc = Make({"/Subtype /Polygon /Rect [0 0 50 50] /Vertices [0 0] /LE [/Square /None]"});
    const Polygon::Ptr polygon = At<Polygon>(doc, 0);
    // Without /Border the width is 1 and the margin 7, so a width of 10 is less than 14. The whole
    // box becomes zeros even though the height 100 would fit.
    polygon->SetRect(PDL::RectAltUS(0, 0, 10, 100));
    EXPECT_EQ("0 0 0 0", BoxText(Dict(*polygon).Rect));
    EXPECT_EQ("-7 -7 7 7", BoxText(polygon->GetRect()));
}

TEST_F(ShapeAnnotationTest, PolygonVerticesEndingsAndIntent)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const Polygon::Ptr polygon =
        page->AddRootPolygon({PDL::PointUS(10, 10), PDL::PointUS(50, 10), PDL::PointUS(30, 40)}, L"");
    EXPECT_EQ("10 10 50 40", BoxText(Dict(*polygon).Rect));
    polygon->SetLineEnding(Ending::None, Ending::ClosedArrow);
    // The ending's margin 7 is added around the stored 10 10 50 40.
    EXPECT_EQ("3 3 57 47", BoxText(polygon->GetRect()));
    // A single vertex is enough to make a polyline; its box is a point without size.
    EXPECT_EQ("3 4 3 4", BoxText(Dict(*page->AddRootPolyLine({PDL::PointUS(3, 4)}, L"")).Rect));

    // Vertices inside /Rect leave it as it was; outside, it grows to cover
    // them with their stroke.
    polygon->SetPoints({PDL::PointUS(20, 20), PDL::PointUS(40, 30)});
    EXPECT_EQ("10 10 50 40", BoxText(Dict(*polygon).Rect));
    polygon->SetPoints({PDL::PointUS(0, 20), PDL::PointUS(40, 60)});
    // The vertices with half the stroke span -0.5 19.5 40.5 60.5; joined with the old box this is
    // -0.5 10 50 60.5. The margin of the arrow ending is not stored, as GetRect adds it.
    EXPECT_EQ("-0.5 10 50 60.5", BoxText(Dict(*polygon).Rect));
    const std::size_t before = page->GetRootAnnotations().size();
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { polygon->SetPoints({}); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { polygon->SetPoints({PDL::PointUS(NAN, 1)}); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddRootPolygon(std::vector<PDL::PointUS>(), L""); }));
    EXPECT_EQ(before, page->GetRootAnnotations().size());
    // Still the two vertices of the last accepted call, so the refused lists did not clear the old
    // ones.
    EXPECT_EQ(2u, polygon->GetPoints().size());

    const PolyLine::Ptr polyline = page->AddRootPolyLine(PDL::RectAltUS(0, 0, 10, 10), L"");
    EXPECT_TRUE(polyline->GetPoints().empty());
    polyline->SetIntent(COS::NameConvert("PolyLineDimension"));
    const CEL::Errors errors =
        COS::Testing::ErrorsOf([&] { polyline->SetIntent(COS::NameConvert("PolygonCloud")); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), errors[0].GetCode());
    EXPECT_EQ(L"PolygonCloud", errors[0].GetData(0));
    polygon->SetIntent(COS::NameConvert("PolygonCloud"));
    polyline->SetIntent(COS::NameString());
    polyline->SetPoints({PDL::PointUS(1, 1), PDL::PointUS(9, 9)});

    const std::string path = Saved(*doc, "polygons.pdf");
    const std::string shown = Shown(path, *polygon);
    EXPECT_NE(std::string::npos, shown.find("/IT /PolygonCloud")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/LE [")) << shown;
    const Document::Ptr again = OpenBytes(ReadFile(path), 0, "again.pdf");
    EXPECT_EQ(2u, At<Polygon>(again, 0)->GetPoints().size());
}

TEST_F(ShapeAnnotationTest, PolygonAppearanceDropsAndCloudPath)
{
    const std::string form = kForm + "/BBox [0 0 50 50]|";
    const Document::Ptr doc =
        Make({"/Subtype /Polygon /Rect [0 0 50 50] /Vertices [0 0 50 50] " + kOld + "/AP << /N 20 0 R >>",
              "/Subtype /PolyLine /Rect [0 0 50 50] /Vertices [0 0 50 50] " + kOld + "/AP << /N 20 0 R >>",
              "/Subtype /Polygon /Rect [0 0 50 50] /Vertices [0 0 50 50 9] /AP << /N 21 0 R >>",
              "/Subtype /Square /Rect [0 0 50 50]"},
             {form + "0 0 m 1 2 3 4 5 6 c 0 0 l 7 8 9 10 11 12 c h 20 20 m 1 1 1 1 1 1 c h S", form + "0 g"});
    const Polygon::Ptr polygon = At<Polygon>(doc, 0);
    const std::vector<Polygon::ArrayOfDoubles> path = polygon->GetCloudPath();
    // The first path has a start, a curve, an `l` and a second curve. The `l` is left out and
    // reading stops at "h", so three entries remain and the path from 20 20 is not among them.
    ASSERT_EQ(3u, path.size());
    EXPECT_EQ((Polygon::ArrayOfDoubles{0, 0}), path[0]);
    EXPECT_EQ((Polygon::ArrayOfDoubles{7, 8, 9, 10, 11, 12}), path[2]);
    // A /Vertices of odd length is read without its last number.
    EXPECT_EQ(2u, At<Polygon>(doc, 2)->GetPoints().size());
    EXPECT_TRUE(At<Polygon>(doc, 2)->GetCloudPath().empty());
    const CEL::Errors errors = COS::Testing::ErrorsOf(
        [&] { Polygon(At<Square>(doc, 3)->GetAnnotADP(), polygon->GetPageADP(), polygon->GetCore()); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(L"4", errors[0].GetData(0));

    // The stored endings again: /AP goes, /M stays.
    const PolyLine::Ptr polyline = At<PolyLine>(doc, 1);
    // The annotation has no /LE, which already means None at both ends.
    polyline->SetLineEnding(Ending::None, Ending::None);
    EXPECT_FALSE(HasAP(*polyline));
    EXPECT_EQ(2000, Year(*polyline));
    polygon->SetInteriorColor(Rgb(1, 0, 0));
    polygon->SetBorderEffect(Effect::C);
    EXPECT_TRUE(HasAP(*polygon));
    // Handing back the very path that was read still drops the appearance. As the path was read
    // from that stream, the next GetCloudPath finds nothing and throws.
    polygon->SetCloudPath(path);
    EXPECT_FALSE(HasAP(*polygon));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { polygon->GetCloudPath(); }));
    Saved(*doc, "cloud.pdf");
}

// --- Ink ---

TEST_F(ShapeAnnotationTest, InkPaths)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const Ink::Ptr ink = page->AddRootInk({{PDL::PointUS(10, 20), PDL::PointUS(30, 5)}, {PDL::PointUS(0, 40)}}, L"");
    // The box covers the points of both paths: x from 0 to 30, y from 5 to 40.
    EXPECT_EQ("0 5 30 40", BoxText(Dict(*ink).Rect));
    EXPECT_EQ(2u, ink->GetPaths().size());
    // /Rect as stored, read and written; the drawing reaches half the
    // border width beyond it.
    EXPECT_EQ("0 5 30 40", BoxText(ink->GetRect()));
    EXPECT_EQ("-0.5 4.5 30.5 40.5", BoxText(ink->GetDrawnRect(CEL::RightAnglesDegs())));
    ink->SetBorderLineWidth(4);
    // Ink has no margin in GetRect or SetRect, so the wider border does not shrink /Rect on this
    // round trip; only GetDrawnRect takes the width into account.
    ink->SetRect(ink->GetRect());
    EXPECT_EQ("0 5 30 40", BoxText(Dict(*ink).Rect));
    ink->SetRect(PDL::RectAltUS(0, 0, 3, 50));
    EXPECT_EQ("0 0 3 50", BoxText(Dict(*ink).Rect));
    // Drawn without an appearance stream from a /Rect that misses the
    // points: the points' box and the stroke's room.
    EXPECT_EQ("-2 3 32 42", BoxText(ink->GetDrawnRect(CEL::RightAnglesDegs())));
    const std::size_t before = page->GetRootAnnotations().size();
    // No path at all, an empty path after a good one, and a coordinate that is not finite. Each is
    // refused both for an existing ink and for a new one.
    for (const Ink::Paths& bad : {Ink::Paths(), Ink::Paths{{PDL::PointUS(1, 1)}, {}},
                                  Ink::Paths{{PDL::PointUS(1, INFINITY)}}}) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { ink->SetPaths(bad); }));
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddRootInk(bad, L""); }));
    }
    EXPECT_EQ(before, page->GetRootAnnotations().size());
    EXPECT_EQ(2u, ink->GetPaths().size());
    const std::string shown = Shown(Saved(*doc, "ink.pdf"), *ink);
    EXPECT_NE(std::string::npos, shown.find("/InkList")) << shown;

    const Document::Ptr drawn = Make({"/Subtype /Ink /Rect [0 0 50 50] /InkList [[0 0 50 50]] " + kOld +
                                      "/AP << /N 20 0 R >>"},
                                     {kForm + "/BBox [0 0 50 50]|0 0 m 50 50 l S"});
    const Ink::Ptr old = At<Ink>(drawn, 0);
    old->SetPaths({{PDL::PointUS(10, 10), PDL::PointUS(90, 20)}});
    EXPECT_FALSE(HasAP(*old));
    EXPECT_LT(2000, Year(*old));
    // The new points with half the stroke span 9.5 9.5 90.5 20.5, and joining them with the old 0
    // 0 50 50 moves only the right edge.
    EXPECT_EQ("0 0 90.5 50", BoxText(Dict(*old).Rect));
}

// --- Carets ---

TEST_F(ShapeAnnotationTest, CaretAppearances)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const Caret::Ptr symbol = page->AddRootCaret(PDL::RectAltUS(10, 10, 30, 40), true, L"");
    const Caret::Ptr plain = page->AddRootCaret(PDL::RectAltUS(50, 10, 70, 40), false, L"");
    EXPECT_TRUE(symbol->GetHasParagraphSymbol());
    EXPECT_FALSE(plain->GetHasParagraphSymbol());
    ADP::Content::Operators operators;
    PDL::RectAltC box;
    // Fetches the symbol's operators and box from the same source for comparison, so the test does
    // not repeat the drawing itself.
    Annotation::GetExtPDFResOps(Annotation::Type::Caret, "P", Annotation::Appearance::Normal, operators, box);
    FormHandle n = Dict(*symbol).AP->N;
    EXPECT_EQ((std::array<double, 4>{box.x1, box.y1, box.x2, box.y2}), n->BBox);
    EXPECT_EQ(Text(operators), Content(n));
    EXPECT_TRUE(n->Resources.IsEmpty());
    FormHandle empty = Dict(*plain).AP->N;
    // A caret without the symbol still gets an appearance stream; it is empty, with a box of 1 by
    // 1.
    EXPECT_EQ((std::array<double, 4>{0, 0, 1, 1}), empty->BBox);
    EXPECT_EQ("", Content(empty));

    for (const bool paragraph : {true, false}) {
        // The symbol is chosen by the argument, not by the caret's own /Sy: `plain` makes both
        // kinds. An opacity below 1 has to be set by a graphics state before anything is drawn,
        // hence "/GS0 gs" at position 0, with the value for strokes and for fills.
        FormHandle half = plain->CreateAppStm(paragraph, 0.5, Annotation::Appearance::Normal);
        EXPECT_EQ(0u, Content(half).find("/GS0 gs")) << paragraph;
        ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> gs =
            half->Resources->ExtGState().Entries.at("GS0");
        EXPECT_EQ(0.5, gs->CA->GetAsDouble());
        EXPECT_EQ(0.5, gs->ca->GetAsDouble());
    }
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { plain->CreateAppStm(false, 1.5, Annotation::Appearance::Normal); }));

    // A real change of the symbol drops the stream, which no longer shows the right thing, and no
    // new one is made here.
    plain->SetHasParagraphSymbol(true);
    EXPECT_FALSE(HasAP(*plain));
    const std::string path = Saved(*doc, "carets.pdf");
    EXPECT_NE(std::string::npos, Shown(path, *plain).find("/Sy /P"));

    const Document::Ptr indents = Make({"/Subtype /Caret /Rect [0 0 100 50] /RD [1 2 3 4] " + kOld,
                                        "/Subtype /Caret /Rect [0 0 100 50] /RD [60 0 60 0]",
                                        "/Subtype /Caret /Rect [0 0 100 50] /Sy /None"});
    // /RD is left, top, right, bottom: 0 + 1, 0 + 4, 100 - 3 and 50 - 2 give 1 4 97 48.
    EXPECT_EQ("1 4 97 48", BoxText(At<Caret>(indents, 0)->GetInnerRect()));
    // 60 + 60 exceeds the width 100. Here the whole rectangle is returned, where GetInnerIndent of
    // a square or circle throws.
    EXPECT_EQ("0 0 100 50", BoxText(At<Caret>(indents, 1)->GetInnerRect()));
    EXPECT_EQ("0 0 100 50", BoxText(At<Caret>(indents, 2)->GetInnerRect()));
    // A missing /Sy already means no symbol, so nothing changes and /M stays.
    At<Caret>(indents, 0)->SetHasParagraphSymbol(false);
    EXPECT_EQ(2000, Year(*At<Caret>(indents, 0)));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
