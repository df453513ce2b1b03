// The annotation object: colour values, new annotations as peers read them,
// setters that compare before they write, the border, popups, the factory
// over every subtype and the page's creating operations.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "pdl/adp/Date.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Highlight.h"
#include "pdl/dal/annotations/Link.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/annotations/TextMarkupAnnotation.h"
#include "pdl/dal/media/ThreeD.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

typedef ADP::Dictionary_Annotation Dict;
typedef Annotation::ColorRGB ColorRGB;

// A rectangle with its corners as given, not put in order.
PDL::RectAltUS Raw(double x1, double y1, double x2, double y2)
{
    // The corners are assigned one by one instead of going through the four-argument constructor,
    // so a reversed, zero-width or NAN rectangle reaches the code under test exactly as written in
    // the case.
    PDL::RectAltUS rect;
    rect.x1 = x1;
    rect.y1 = y1;
    rect.x2 = x2;
    rect.y2 = y2;
    return rect;
}

// The order is part of the test data. The index is the offset of the object number in Make, the
// suffix of the /NM, and the numeric value compared with Annotation::Type and Dict::Subtype. Index
// 4, Square, is therefore object 14 with the name "a4" and type 4. Inserting or moving a name
// shifts every index used below, such as 8 to 11 for the text markup kinds.
const char* const SubtypeNames[] = {"Text",      "Link",      "FreeText",    "Line",     "Square",   "Circle",
                                    "Polygon",   "PolyLine",  "Highlight",   "Underline", "Squiggly", "StrikeOut",
                                    "Stamp",     "Caret",     "Ink",         "Popup",    "FileAttachment",
                                    "Sound",     "Movie",     "Screen",      "PrinterMark", "TrapNet",
                                    "Watermark", "3D"};

// Each test builds its own document with Make and acts on one of its three pages. The other
// helpers reach the raw dictionary behind an annotation, so that a test can compare what a setter
// stored with what a getter returns. Changes to /M are detected by first ageing the date and then
// asking Stamped.
class AnnotationTest : public DalTest {
protected:
    // Page 1: A4 without /Annots. Page 2: an indirect /Annots (object 6) with
    // one annotation of every subtype (objects 10 to 33, /NM "a<subtype>");
    // the Square and the Circle share the indirect /BS 40. Page 3: a direct
    // /Annots with a direct dictionary, a PrinterMark, a Square and an Ink
    // without its required /InkList.
    Document::Ptr Make()
    {
        std::string refs;
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>")
            .Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots 6 0 R >>")
            .Obj(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [<< /Type /Annot /Subtype /Square "
                    "/Rect [0 0 5 5] >> 50 0 R 51 0 R 52 0 R] >>");
        // One pass writes the 24 annotation objects and collects their references. The /Annots
        // array, object 6, can only be written after the loop, when refs is complete.
        for (int i = 0; i < 24; ++i) {
            refs += std::to_string(10 + i) + " 0 R ";
            std::string extra;
            // Index 4 and 5 are Square and Circle, which both point to border style 40 for the
            // copy-on-change test. Index 14 is Ink, which needs an /InkList to be wrapped; object
            // 52 on page 3 shows what happens without one.
            if (i == 4 || i == 5)
                extra = " /BS 40 0 R";
            if (i == 14)
                extra = " /InkList [[0 0 5 5]]";
            pdf.Obj(10 + i, "<< /Type /Annot /Subtype /" + std::string(SubtypeNames[i]) +
                                " /Rect [0 0 10 10] /NM (a" + std::to_string(i) + ")" + extra + " >>");
        }
        pdf.Obj(6, "[" + refs + "]")
            .Obj(40, "<< /Type /Border /W 2 >>")
            .Obj(50, "<< /Type /Annot /Subtype /PrinterMark /Rect [0 0 10 10] >>")
            .Obj(51, "<< /Type /Annot /Subtype /Square /Rect [20 20 40 40] /NM (s) /M (not a date) >>")
            .Obj(52, "<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] /NM (broken) >>")
            .XRef("/Size 53 /Root 1 0 R");
        return OpenBytes(pdf.Text(), 4);
    }

    static Dict& Of(const Annotation::AnnotHandle& handle)
    {
        // The operator is applied to a local, non-const copy of the handle. The returned reference
        // outlives that copy, so it is valid only while something else still holds the dictionary;
        // use it at once and do not store it.
        Annotation::AnnotHandle held = handle;
        return *held.operator->();
    }
    static Dict& Of(const Annotation& annotation) { return Of(annotation.GetAnnotADP()); }

    static std::size_t AnnotsSize(const Page& page)
    {
        // A page without /Annots counts as 0, so the same before and after comparison works for
        // page 1, which has no array, and for the pages that have one.
        Page::PageHandle handle = page.GetPageADP();
        return handle->Annots.IsEmpty() ? 0 : handle->Annots->size();
    }

    // A new Square through the page and the markup constructor.
    static MarkupAnnotation::Ptr NewSquare(Page& page, const PDL::RectAltUS& rect, double opacity = 1.0,
                                           const std::wstring& name = L"")
    {
        // AddRootWith hands the callback the handle of the new dictionary and takes back the
        // wrapper made for it. The static cast holds because the callback creates a
        // MarkupAnnotation. Going this way, and not through AddRootSquare, lets a test choose the
        // opacity, which is what makes a creation fail late.
        return boost::static_pointer_cast<MarkupAnnotation>(
            page.AddRootWith([&](const Annotation::AnnotHandle& handle) -> Annotation* {
                return new MarkupAnnotation(page.GetCore(), handle, page.GetPageADP(), Annotation::Type::Square,
                                            rect, opacity, name);
            }));
    }

    // Saves as a full rewrite, checks the file with qpdf, mutool and
    // pdftoppm, and returns its path.
    std::string SaveChecked(Document& doc, const std::string& name)
    {
        // The tool checks are EXPECTs, so a failure is reported but the path still comes back and
        // the caller's own queries on the file run as well.
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        bool ok = false;
        RunCommand("mutool show " + path + " trailer >/dev/null 2>&1", &ok);
        EXPECT_TRUE(ok) << "mutool";
        RunCommand("pdftoppm -r 10 -png " + path + " " + FilePath("render") + " 2>&1", &ok);
        EXPECT_TRUE(ok) << "pdftoppm";
        return path;
    }

    // Sets /M to a fixed old date so that a new stamp shows.
    static void AgeModificationDate(const Annotation& annotation)
    {
        // This writes straight into the dictionary and bypasses the setters, so the old date is
        // not itself replaced by a new stamp.
        Annotation::AnnotHandle handle = annotation.GetAnnotADP();
        handle->M = Date(2001, 2, 3, 4, 5, 6, 0, 0);
    }
    static bool Stamped(const Annotation& annotation)
    {
        // The year 2001 is the marker left by AgeModificationDate. Any other year counts as a
        // stamp, and so does a missing /M, so call AgeModificationDate before the operation to be
        // watched.
        const Dict& dict = Of(annotation);
        return dict.M.IsEmpty() || Date(dict.M).GetYear() != 2001;
    }
};

TEST_F(AnnotationTest, ColorValuesFromComponentsAndBack)
{
    // The components go in, the three integers and the none flag are what the colour holds, and
    // back is what ToArray returns. They differ because the colour keeps whole steps of 255.
    struct Case {
        std::vector<double> components;
        bool none;
        int red, green, blue;
        std::vector<double> back;
    };
    // Rounding is to the nearest step: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75 gives
    // 64. Three equal values come back as one gray component. In the last row red is (1 - 0.5)(1 -
    // 0.5) = 0.25, so 64, green is 1 * 0.5, so 128, and blue is 0 * 0.5, so 0.
    const Case cases[] = {
        {{}, true, 0, 0, 0, {}},
        {{0.5}, false, 128, 128, 128, {128 / 255.0}},
        {{1, 0, 0.25}, false, 255, 0, 64, {1, 0, 64 / 255.0}},
        {{0.2, 0.2, 0.2}, false, 51, 51, 51, {0.2}},
        // CMYK: (1 - c)(1 - k) first, then 255.
        {{0, 0, 0, 1}, false, 0, 0, 0, {0}},
        {{0, 0, 0, 0.5}, false, 128, 128, 128, {128 / 255.0}},
        {{0.5, 0, 1, 0.5}, false, 64, 128, 0, {64 / 255.0, 128 / 255.0, 0}},
    };
    for (const Case& c : cases) {
        const ColorRGB color(c.components);
        EXPECT_EQ(c.none, color.none);
        EXPECT_EQ(c.red, color.red);
        EXPECT_EQ(c.green, color.green);
        EXPECT_EQ(c.blue, color.blue);
        EXPECT_EQ(c.back, color.ToArray());
    }

    // The range test comes before the count test and names four components.
    CEL::Errors errors = COS::Testing::ErrorsOf([] { ColorRGB({0.5, 1.5}); });
    // {0.5, 1.5} breaks both rules, since 1.5 is out of range and two is not an accepted count.
    // Data 0 being "0.5" and not "2" shows which test answered. The slots of absent components
    // read 0.
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), errors[0].GetCode());
    EXPECT_EQ(L"0.5", errors[0].GetData(0));
    EXPECT_EQ(L"1.5", errors[0].GetData(1));
    EXPECT_EQ(L"0", errors[0].GetData(3));
    errors = COS::Testing::ErrorsOf([] { ColorRGB({0.5, 0.5}); });
    EXPECT_EQ(L"2", errors.at(0).GetData(0));
    // Each of these breaks one rule only: five zeros are in range but too many, and a single -0.01
    // has a valid count but lies below 0.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { ColorRGB({0, 0, 0, 0, 0}); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { ColorRGB({-0.01}); }));
}

// A new annotation as qpdf reads it from the saved file.
TEST_F(AnnotationTest, NewMarkupAnnotationIsStampedAndSavedWhole)
{
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(1);
    const MarkupAnnotation::Ptr square = NewSquare(*page, PDL::RectAltUS(100, 100, 200, 150));
    EXPECT_EQ(Annotation::Type::Square, square->GetType());
    EXPECT_TRUE(square->IsRoot());
    EXPECT_EQ(1.0, square->GetOpacity());
    EXPECT_NO_THROW(square->GetCreationDate());
    EXPECT_EQ(0u, square->GetFlags());
    // Red, so that the square drawn from /C shows on a white page.
    EXPECT_EQ(ColorRGB({1, 0, 0}), square->GetColor());
    EXPECT_TRUE(square->GetTitle().empty());
    EXPECT_FALSE(square->GetMarkupPopup());
    // Two new annotations get different names.
    EXPECT_NE(square->GetName(), NewSquare(*page, PDL::RectAltUS(0, 0, 5, 5))->GetName());

    const std::string path = SaveChecked(*doc, "new.pdf");
    // The number is read after the save because it is used to look the object up in the written
    // file.
    const std::uint32_t number = square->GetAnnotADP().GetObjID().objNo;
    const std::string shown = Qpdf("--show-object=" + std::to_string(number) + " " + path);
    // The expected strings follow the way qpdf prints objects, with a space inside each bracket,
    // and not the bytes of the file.
    EXPECT_NE(std::string::npos, shown.find("/Rect [ 100 100 200 150 ]")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/C [ 1 0 0 ]")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/CA 1")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/CreationDate (D:")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/P 3 0 R")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/Subtype /Square")) << shown;
    // Flags of 0 are left out of the file. The space after /F keeps longer keys that begin with
    // the same letter from matching.
    EXPECT_EQ(std::string::npos, shown.find("/F ")) << shown;
    // The generated name has the form of a random version 4 UUID in lower case: the third group
    // starts with 4 and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_search(
        shown, std::regex("/NM \\([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\)")))
        << shown;
    EXPECT_TRUE(std::regex_search(shown, std::regex("/M \\(D:\\d{14}(Z|[+-]\\d\\d'\\d\\d')\\)"))) << shown;
    // The page had no /Annots: a direct array now.
    const std::string annots = Qpdf("--show-object=3 " + path);
    // The text searched for stops before the closing bracket, because the second square, made
    // above for the name comparison, follows in the same array.
    EXPECT_NE(std::string::npos, annots.find("/Annots [ " + std::to_string(number) + " 0 R")) << annots;
}

// A refused creation must not leave a trace on the page, so the size of /Annots is compared after
// the failures. Page 2 is used because its names are known, which makes the clash with "a4"
// possible.
TEST_F(AnnotationTest, CreationChecksComeBeforeTheFirstWrite)
{
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(2);
    const std::size_t before = AnnotsSize(*page);
    struct Case {
        PDL::RectAltUS rect;
        std::wstring name;
    };
    // The first three rows fail on the rectangle alone. The last has a good rectangle, so only the
    // name that is already taken can cause its refusal.
    const Case refused[] = {
        {Raw(10, 0, 10, 5), L""},                  // no width
        {Raw(20, 20, 10, 10), L""},                // upper-right first
        {Raw(0, 0, NAN, 5), L""},                  // not a number
        {PDL::RectAltUS(0, 0, 10, 10), L"a4"},     // the Square's name
    };
    for (const Case& c : refused)
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { NewSquare(*page, c.rect, 1.0, c.name); }));
    // Names differ in letter case; an opacity out of range, or NaN, fails
    // after the base entries.
    EXPECT_NO_THROW(NewSquare(*page, PDL::RectAltUS(0, 0, 1, 1), 0.0, L"A4"));
    EXPECT_EQ(before + 1, AnnotsSize(*page));
    // An opacity of 0 was accepted just above, so the lower bound belongs to the range. NAN has
    // its own case because it compares false with both bounds, and a test for "below 0 or above 1"
    // would let it pass.
    for (const double opacity : {1.5, -0.1, double(NAN)})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { NewSquare(*page, PDL::RectAltUS(0, 0, 1, 1), opacity); }));
    EXPECT_EQ(before + 1, AnnotsSize(*page));
    // The lambda is called on the spot: it saves the document first and returns the path that
    // QpdfChecks then reads.
    EXPECT_TRUE(QpdfChecks([&] {
        const std::string path = FilePath("out.pdf");
        doc->SaveTo(FileStream(path, true), nullptr);
        return path;
    }()));
}

// A creation that fails after the page registered the new dictionary leaves
// neither an /Annots item nor an object behind.
TEST_F(AnnotationTest, FailedCreationLeavesNoPhantomAnnotation)
{
    Document::Ptr doc = Make();
    const std::string original = SaveChecked(*doc, "before.pdf");
    // The numbers of the objects saved, the information dictionary left out.
    const auto objects = [&](const std::string& path) {
        // The match results point into trailer, so that text has to be a named string that is
        // still alive when info[1] is read. Without an /Info entry skip is empty and no object is
        // left out.
        std::smatch info;
        const std::string trailer = Qpdf("--show-object=trailer " + path);
        const std::string skip = std::regex_search(trailer, info, std::regex("/Info (\\d+) 0 R")) ? info[1].str() : "";
        std::istringstream xref(Qpdf("--show-xref " + path));
        std::string numbers, line;
        while (std::getline(xref, line)) {
            // qpdf prints one line per object, in the manner of "3/0: uncompressed; offset = 15",
            // so the text before the slash is the object number.
            const std::string number = line.substr(0, line.find('/'));
            if (line.find("uncompressed") != std::string::npos && number != skip)
                numbers += number + " ";
        }
        return numbers;
    };
    // The reference is taken before any failed creation. The test must not call GetRootAnnotations
    // in between, because listing page 3 turns its direct dictionary into an object of its own and
    // would change the table.
    const std::string reference = objects(original);
    // The three pages cover the three states of /Annots that the undoing has to restore: absent,
    // an indirect array and a direct array.
    for (const std::uint32_t number : {1u, 2u, 3u}) {
        Page::Ptr page = doc->GetPage(number);
        const std::size_t before = AnnotsSize(*page);
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { NewSquare(*page, PDL::RectAltUS(0, 0, 1, 1), NAN); }));
        EXPECT_EQ(before, AnnotsSize(*page));
        // A kind's own constructor refusing its arguments changes nothing either.
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddRootInk({{PDL::PointUS(1, 1)}, {}}, L""); }));
    }
    // Page 1 started without /Annots, so an empty array left over from the failed creation would
    // also be a trace.
    EXPECT_TRUE(Page::PageHandle(doc->GetPage(1)->GetPageADP())->Annots.IsEmpty());
    // A full rewrite numbers the objects it keeps; the same table means no
    // object was left behind.
    const std::string after = SaveChecked(*doc, "after.pdf");
    EXPECT_EQ(reference, objects(after));
    EXPECT_NE(std::string::npos, Qpdf("--show-object=4 " + after).find("/Annots 6 0 R"));
}

// Uniqueness is judged page by page and with regard to letter case. It is checked both when an
// annotation is created and when an existing one is renamed.
TEST_F(AnnotationTest, NamesAreUniquePerPage)
{
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(2);
    const std::size_t before = AnnotsSize(*page);
    const CEL::Errors errors = COS::Testing::ErrorsOf([&] { page->AddRootSquare(PDL::RectAltUS(0, 0, 1, 1), L"a4"); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), errors[0].GetCode());
    EXPECT_EQ(L"a4", errors[0].GetData(0));
    // The error names the page's public method, the one the caller used. The signature is compared
    // as whole text, so a change to the parameters of AddRootSquare also needs a change here.
    EXPECT_STREQ("DAL::Square::Ptr Talvorennick::PDL::DAL::Page::AddRootSquare(const PDL::RectAltUS &, const "
                 "std::wstring &)",
                 errors[0].GetFunction());
    EXPECT_EQ(before, AnnotsSize(*page));
    EXPECT_FALSE(AnnotIsNameUnique(page->GetPageADP(), L"a4"));
    EXPECT_TRUE(AnnotIsNameUnique(page->GetPageADP(), L"A4"));
    // An empty name counts as unique, so any number of annotations can go without one.
    EXPECT_TRUE(AnnotIsNameUnique(page->GetPageADP(), L""));

    // The same name on another page passes, and is then taken there.
    Page::Ptr other = doc->GetPage(3);
    const Popup::Ptr popup = other->AddRootPopup(PDL::RectAltUS(0, 0, 10, 10), L"a4");
    EXPECT_EQ(L"a4", popup->GetName());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { other->AddRootPopup(PDL::RectAltUS(0, 0, 10, 10), L"a4"); }));

    // SetName: the own name is no change; another annotation's is refused.
    const Annotation::Ptr square = Annotation::Create(doc->GetCore(), page->GetPageADP(),
                                                      Annotation::AnnotHandle(page->GetRootAnnotations().at(4)->GetAnnotADP()));
    // Setting "a4" on the annotation that already has it must not fail on its own entry, and must
    // not stamp /M either. The name "a5" belongs to the Circle of the same page and is refused,
    // leaving the old name in place.
    AgeModificationDate(*square);
    square->SetName(L"a4");
    EXPECT_FALSE(Stamped(*square));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { square->SetName(L"a5"); }));
    EXPECT_EQ(L"a4", square->GetName());
    square->SetName(L"");
    EXPECT_TRUE(Stamped(*square));
    EXPECT_TRUE(Of(*square).NM.m_Value.empty());
}

// Each setter: the stored value again changes nothing (no /M stamp, no undo
// step); a new value writes and stamps /M, except the intent.
TEST_F(AnnotationTest, SettersCompareBeforeTheyWrite)
{
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(1);
    const MarkupAnnotation::Ptr a = NewSquare(*page, PDL::RectAltUS(100, 100, 200, 150), 1.0, L"n");
    // These values are the starting point for the table below, whose first action in each row
    // repeats them.
    a->SetContents(L"text");
    a->SetColor(ColorRGB({1}));
    a->SetTitle(L"me");
    a->SetSubject(L"subject");
    a->SetIntent(Dict::PolygonAndPolyLine::IT::polygonCloud);
    a->SetText(L"<b>rich</b>");
    struct Case {
        const char* what;
        // The first function sets the value already stored, the second a different one. Both
        // capture by reference and work on the same annotation, so what a row changes stays in
        // force for the rows after it.
        std::function<void()> same, changed;
        bool stamps;
    };
    // The order of the rows matters. The dash row stores a pattern, which is why the style row
    // finds D as its unchanged value. The radius row must come before the style row, because
    // setting U needs a /BS, and with a /BS only radii of 0 are accepted. White given as {1} and
    // as {1, 1, 1} is the same colour, while a rectangle with its corners swapped counts as a new
    // value.
    const Case cases[] = {
        {"rect", [&] { a->SetRect(PDL::RectAltUS(100, 100, 200, 150)); },
         [&] { a->SetRect(Raw(200, 150, 100, 100)); }, true},
        {"contents", [&] { a->SetContents(L"text"); }, [&] { a->SetContents(L""); }, true},
        {"name", [&] { a->SetName(L"n"); }, [&] { a->SetName(L"m"); }, true},
        {"flags", [&] { a->SetFlags(0); }, [&] { a->SetFlag(Annotation::Print, true); }, true},
        {"colour", [&] { a->SetColor(ColorRGB({1, 1, 1})); }, [&] { a->SetColor(ColorRGB({0.5})); }, true},
        {"width", [&] { a->SetBorderLineWidth(1); }, [&] { a->SetBorderLineWidth(0); }, true},
        {"dash", [&] { a->SetBorderDashPattern(LineDashPattern()); },
         [&] { a->SetBorderDashPattern(LineDashPattern{{2, 1}, 0}); }, true},
        {"radius", [&] { a->SetBorderHorizontalCornerRadius(0); }, [&] { a->SetBorderVerticalCornerRadius(3); },
         true},
        {"style", [&] { a->SetBorderStyle(Annotation::BorderStyle::D); },
         [&] { a->SetBorderStyle(Annotation::BorderStyle::U); }, true},
        {"opacity", [&] { a->SetOpacity(1.0); }, [&] { a->SetOpacity(0.5); }, true},
        {"title", [&] { a->SetTitle(L"me"); }, [&] { a->SetTitle(L""); }, true},
        {"subject", [&] { a->SetSubject(L"subject"); }, [&] { a->SetSubject(L"other"); }, true},
        {"rich text", [&] { a->SetText(L"<b>rich</b>"); }, [&] { a->SetText(L""); }, true},
        {"intent", [&] { a->SetIntent(Dict::PolygonAndPolyLine::IT::polygonCloud); }, [&] { a->SetIntent(COS::NameString()); }, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saving clears the modified flag, so each row starts from an unmodified document and
        // IsModified speaks for that row alone.
        doc->SaveTo(FileStream(FilePath("round" + std::to_string(++round) + ".pdf"), true), nullptr);
        // The old date goes in after the save, yet IsModified must still be false after the
        // unchanged value. The direct write to /M therefore must not mark the document as
        // modified.
        AgeModificationDate(*a);
        c.same();
        EXPECT_FALSE(Stamped(*a));
        EXPECT_FALSE(doc->IsModified()) << "an unchanged value marks nothing";
        c.changed();
        EXPECT_EQ(c.stamps, Stamped(*a));
        EXPECT_TRUE(doc->IsModified());
    }
    // Gray 0.5 is stored as 128/255; setting it again later is no change.
    EXPECT_EQ(std::vector<double>{128 / 255.0}, Of(*a).C);
    AgeModificationDate(*a);
    a->SetColor(ColorRGB({0.5}));
    EXPECT_FALSE(Stamped(*a));
    // White on a new /C [1 1 1] writes the one-component form.
    const MarkupAnnotation::Ptr b = NewSquare(*page, PDL::RectAltUS(0, 0, 5, 5));
    // A square made this way starts out red, so white is a changed value here and is stamped.
    AgeModificationDate(*b);
    b->SetColor(ColorRGB({1}));
    EXPECT_TRUE(Stamped(*b));
    EXPECT_EQ(std::vector<double>{1}, Of(*b).C);

    // Group membership and the intent never stamp /M.
    AgeModificationDate(*b);
    // The date is aged once for both calls, so the Stamped test after QuitGroup covers joining and
    // leaving. A second QuitGroup fails because the annotation no longer belongs to a group.
    b->JoinGroup(a);
    EXPECT_TRUE(b->IsGroupSubordinate());
    EXPECT_EQ(*a, *b->GetGroupPrimary());
    b->QuitGroup();
    EXPECT_TRUE(b->IsRoot());
    EXPECT_FALSE(Stamped(*b));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { b->QuitGroup(); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { b->JoinGroup(Annotation::Ptr()); }));
    // Another page's annotation is no primary.
    const Annotation::Ptr elsewhere = doc->GetPage(2)->GetRootAnnotations().at(0);
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { b->JoinGroup(elsewhere); }));

    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { a->SetOpacity(NAN); }));
    // SetFlag and GetFlag take one flag at a time: 3 has two bits set, and 1024 lies above the
    // last annotation flag that PDF defines, which is 512. Print, set in the flags row, has to
    // survive the refused calls.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { a->SetFlag(3, true); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { a->GetFlag(1024); }));
    EXPECT_TRUE(a->GetFlag(Annotation::Print));
    SaveChecked(*doc, "setters.pdf");
}

// The length decides where rich text is stored: up to 1023 characters it is a string in RC, and
// from 1024 on it is a stream in RC_Stream. The getter hides the difference.
TEST_F(AnnotationTest, RichTextOfManyCharactersGoesIntoAStream)
{
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(1);
    const MarkupAnnotation::Ptr a = NewSquare(*page, PDL::RectAltUS(0, 0, 5, 5));
    // A character outside the basic plane counts once.
    a->SetText(std::wstring(1022, L'x') + L"\U0001F600");
    // 1022 letters and one emoji make 1023 characters, so the text is still a string. Where
    // wchar_t has 16 bits the emoji takes two units, and counting units would give 1024 and choose
    // the stream.
    EXPECT_FALSE(Of(*a).markup.RC.IsEmpty());
    const std::wstring long_(1024, L'y');
    a->SetText(long_);
    // Only one of the two forms may be filled, since both stand for the same key /RC. The stream
    // has to be indirect because PDF does not allow direct streams.
    EXPECT_TRUE(Of(*a).markup.RC.IsEmpty());
    ASSERT_FALSE(Of(*a).markup.RC_Stream.IsEmpty());
    EXPECT_TRUE(Of(*a).markup.RC_Stream.IsIndirect());
    EXPECT_EQ(long_, a->GetText());
    const std::string path = SaveChecked(*doc, "rich.pdf");
    EXPECT_NE(std::string::npos, Qpdf("--show-object=" + std::to_string(a->GetAnnotADP().GetObjID().objNo) + " " +
                                      path)
                                     .find("/RC "));
    // An empty text removes /RC and the stream object with it.
    a->SetText(L"");
    EXPECT_TRUE(Of(*a).markup.RC_Stream.IsEmpty());
    SaveChecked(*doc, "rich2.pdf");
}

// A border starts as a /Border array and moves to a /BS dictionary when the array form no longer
// serves. Readers and setters must give the same answers for both forms.
TEST_F(AnnotationTest, BorderMovesIntoAStyleDictionaryAndSharedStylesAreCopied)
{
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(1);
    // The names give the lengths of the dash arrays set below. Ten entries stay in /Border, while
    // eleven move the border into a direct /BS.
    const MarkupAnnotation::Ptr ten = NewSquare(*page, PDL::RectAltUS(0, 0, 50, 50));
    const MarkupAnnotation::Ptr eleven = NewSquare(*page, PDL::RectAltUS(50, 50, 100, 100));
    ten->SetBorderLineWidth(2);
    eleven->SetBorderLineWidth(2);
    ten->SetBorderDashPattern(LineDashPattern{std::vector<double>(10, 1.0), 0});
    eleven->SetBorderDashPattern(LineDashPattern{std::vector<double>(11, 1.0), 0});
    EXPECT_TRUE(Of(*ten).BS.IsEmpty());
    EXPECT_EQ(Annotation::BorderStyle::D, ten->GetBorderStyle());
    ASSERT_FALSE(Of(*eleven).BS.IsEmpty());
    EXPECT_FALSE(Of(*eleven).BS.IsIndirect());
    // The width of 2 was set while the border was still an array, so this shows that the move
    // carries the existing values along.
    EXPECT_EQ(2, eleven->GetBorderLineWidth());
    EXPECT_EQ(11u, eleven->GetBorderDashPattern().DashArray.size());
    // With /BS the radii read 0 and accept only 0.
    eleven->SetBorderHorizontalCornerRadius(0);
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { eleven->SetBorderVerticalCornerRadius(2); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { ten->SetBorderLineWidth(-0.5); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { ten->SetBorderDashPattern(LineDashPattern{{0, 0}, 0}); }));
    // A dash pattern with a phase other than 0 is refused, since an annotation border stores only
    // the dash array. The pattern {0, 0} above is refused because it has no dash of any length.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { ten->SetBorderDashPattern(LineDashPattern{{2}, 1}); }));

    const std::string path = SaveChecked(*doc, "border.pdf");
    const std::string shownTen = Qpdf("--show-object=" + std::to_string(ten->GetAnnotADP().GetObjID().objNo) + " " + path);
    // The array holds the horizontal radius, the vertical radius, the width and then the dashes,
    // so the 2 in third place is the line width.
    EXPECT_NE(std::string::npos, shownTen.find("/Border [ 0 0 2 [ 1 1 1 1 1 1 1 1 1 1 ] ]")) << shownTen;
    EXPECT_EQ(std::string::npos, shownTen.find("/BS")) << shownTen;
    const std::string shownEleven =
        Qpdf("--show-object=" + std::to_string(eleven->GetAnnotADP().GetObjID().objNo) + " " + path);
    EXPECT_NE(std::string::npos, shownEleven.find("/S /D")) << shownEleven;
    EXPECT_NE(std::string::npos, shownEleven.find("/D [ 1 1 1 1 1 1 1 1 1 1 1 ]")) << shownEleven;
    // The search includes the bracket because a border style dictionary can itself contain /Type
    // /Border, which is not the old array.
    EXPECT_EQ(std::string::npos, shownEleven.find("/Border [")) << shownEleven;

    // The Square and the Circle of page 2 share /BS 40: a change to one
    // leaves the other and the shared object as they were.
    const std::vector<Annotation::Ptr> roots = doc->GetPage(2)->GetRootAnnotations();
    const Annotation::Ptr square = roots.at(4), circle = roots.at(5);
    // The test means something only while /BS is still the shared object, hence the ASSERT before
    // the first change.
    ASSERT_TRUE(Of(*square).BS.IsIndirect());
    EXPECT_EQ(2, square->GetBorderLineWidth());
    square->SetBorderLineWidth(5);
    square->SetBorderStyle(Annotation::BorderStyle::D);
    EXPECT_FALSE(Of(*square).BS.IsIndirect());
    EXPECT_EQ(5, square->GetBorderLineWidth());
    // Style D without a dash array of its own reads as the default pattern of one entry, 3.
    EXPECT_EQ(std::vector<double>{3}, square->GetBorderDashPattern().DashArray);
    EXPECT_EQ(2, circle->GetBorderLineWidth());
    EXPECT_EQ(Annotation::BorderStyle::S, circle->GetBorderStyle());
    const std::string shared = SaveChecked(*doc, "shared.pdf");
    // Object 40 is looked up in the saved file to show that the width of 5 went into the Square's
    // own copy and not into the shared dictionary.
    EXPECT_NE(std::string::npos, Qpdf("--show-object=40 " + shared).find("/W 2"));
}

// A markup popup is tied to its parent from both sides and passes several of its properties on to
// it. A popup without a parent is a root annotation with values of its own.
TEST_F(AnnotationTest, PopupsSitBesideThePageAndFollowTheirParent)
{
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(1);
    const MarkupAnnotation::Ptr square = NewSquare(*page, PDL::RectAltUS(10, 10, 20, 20));
    AgeModificationDate(*square);
    const Popup::Ptr popup = square->AddMarkupPopup();
    EXPECT_TRUE(Stamped(*square));
    // The popup is 100 by 100 and touches the right edge of the page. Its x starts at 595, and its
    // y runs 50 either side of the middle, 842 / 2 = 421, which gives 371 to 471.
    EXPECT_EQ("595 371 695 471", BoxText(popup->GetRect()));
    // 28 is 4 + 8 + 16, the PDF flags Print, NoZoom and NoRotate.
    EXPECT_EQ(28u, popup->GetFlags());
    EXPECT_TRUE(popup->IsMarkupPopup());
    EXPECT_FALSE(popup->IsRoot());
    EXPECT_EQ(*square, *popup->GetParent());
    EXPECT_EQ(*popup, *square->GetMarkupPopup());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { square->AddMarkupPopup(); }));
    // The popup is the last item of /Annots.
    Page::PageHandle pageDict = page->GetPageADP();
    EXPECT_EQ(popup->GetAnnotADP().GetRef(), pageDict->Annots->back().ObjectB.GetRef());

    // Contents, colour and title live in the parent; /Open in the popup.
    AgeModificationDate(*popup);
    popup->SetContents(L"said");
    popup->SetTitle(L"me");
    popup->SetColor(ColorRGB({0, 0, 1}));
    EXPECT_EQ(L"said", square->GetContents());
    EXPECT_EQ(L"me", square->GetTitle());
    EXPECT_EQ(ColorRGB({0, 0, 1}), square->GetColor());
    // The popup's own /Contents stays empty and its /M keeps the old date, as the three setters
    // above wrote to the parent. Setting the open state writes to the popup itself and therefore
    // stamps it.
    EXPECT_TRUE(Of(*popup).Contents.m_Value.empty());
    EXPECT_FALSE(Stamped(*popup));
    popup->SetIsOpen(true);
    EXPECT_TRUE(popup->GetIsOpen());
    EXPECT_TRUE(Stamped(*popup));

    // A popup of its own: no parent, no title.
    const Popup::Ptr alone = page->AddRootPopup(PDL::RectAltUS(0, 0, 10, 10), L"");
    EXPECT_TRUE(alone->IsRoot());
    EXPECT_EQ(ColorRGB({1}), alone->GetColor());
    // The title exists only through a parent, so reading it here is an unsupported operation and
    // not an empty string.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { alone->GetTitle(); }));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { alone->GetParent(); }));
    SaveChecked(*doc, "popup.pdf");

    // The page's rotation turns which half is added.
    struct Case {
        const char* box;
        int rotation;
        const char* rect;
    };
    // The x starts at the middle of the page plus half its width as displayed. Turned by 90, that
    // half is 842 / 2 = 421, so x is 297.5 + 421 = 718.5, and y stays at 421 - 50 = 371. In the
    // second row the box is square: x is 200 + 100 = 300 and y is 300 - 50 = 250.
    const Case cases[] = {{"0 0 595 842", 90, "718.5 371 818.5 471"}, {"100 200 300 400", 270, "300 250 400 350"}};
    for (const Case& c : cases) {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [" + std::string(c.box) + "] /Rotate " +
                        std::to_string(c.rotation) + " /Annots [4 0 R] >>")
            .Obj(4, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >>")
            .XRef("/Size 5 /Root 1 0 R");
        Document::Ptr turned = OpenBytes(pdf.Text(), 0, "turned.pdf");
        const Annotation::Ptr note = turned->GetPage(1)->GetRootAnnotations().at(0);
        EXPECT_EQ(c.rect, BoxText(note->AsMarkupAnnotation().AddMarkupPopup()->GetRect()));
    }
}

// Create picks the class by /Subtype, for every subtype; a page listing
// skips what it cannot wrap.
TEST_F(AnnotationTest, FactoryWrapsEverySubtypeAndListingsSkipOddEntries)
{
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(2);
    const std::vector<Annotation::Ptr> roots = page->GetRootAnnotations();
    // All 24 are listed, the Popup included, because it has no /Parent and so counts as a root.
    // The ASSERT protects the fixed indices used below.
    ASSERT_EQ(24u, roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        SCOPED_TRACE(SubtypeNames[i]);
        EXPECT_EQ(static_cast<Annotation::Type>(i), roots[i]->GetType());
        EXPECT_EQ(Dict::IsMarkup(static_cast<Dict::Subtype>(i)), roots[i]->IsMarkupAnnotation());
        // The && matters: AsMarkupAnnotation throws for kinds that are not markup, so it may be
        // called only after IsMarkupAnnotation has said yes.
        EXPECT_EQ(i >= 8 && i <= 11, roots[i]->IsMarkupAnnotation() &&
                                         roots[i]->AsMarkupAnnotation().IsTextMarkupAnnotation());
        if (roots[i]->IsMarkupAnnotation())
            EXPECT_NO_THROW(roots[i]->AsMarkupAnnotation());
        else
            EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { roots[i]->AsMarkupAnnotation(); }));
    }
    EXPECT_TRUE(boost::dynamic_pointer_cast<StickyNote>(roots[0]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<Link>(roots[1]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<Square>(roots[4]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<TextMarkupAnnotation>(roots[10]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<Popup>(roots[15]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<PrinterMark>(roots[20]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<ThreeD>(roots[23]));

    // The wrapping constructors test the subtype.
    const CEL::Errors errors = COS::Testing::ErrorsOf(
        [&] { Popup(roots[4]->GetAnnotADP(), page->GetPageADP(), doc->GetCore()); });
    // The error carries the number of the subtype that was found, and 4 is Square.
    EXPECT_EQ(L"4", errors.at(0).GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { MarkupAnnotation(roots[1]->GetAnnotADP(), page->GetPageADP(), doc->GetCore()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Annotation::Create(doc->GetCore(), page->GetPageADP(),
                                                                         Annotation::AnnotHandle()); }));

    // Page 3: a direct dictionary (made an indirect object), a PrinterMark
    // and a Square whose /M is not a date.
    const std::vector<Annotation::Ptr> third = doc->GetPage(3)->GetRootAnnotations();
    // The page has four entries but three come back: the Ink without /InkList cannot be wrapped
    // and is skipped without failing the whole listing.
    ASSERT_EQ(3u, third.size());
    EXPECT_EQ(Annotation::Type::Square, third[0]->GetType());
    EXPECT_TRUE(third[0]->GetAnnotADP().IsIndirect());
    EXPECT_EQ(Annotation::Type::PrinterMark, third[1]->GetType());
    EXPECT_EQ(L"s", third[2]->GetName());
    // The call has two outputs. A /M that cannot be read as a date comes back unchanged in the
    // text, and the getters of the date then throw.
    Date date;
    std::wstring text;
    third[2]->GetModificationDate(date, text);
    EXPECT_EQ(L"not a date", text);
    // The date output is the no-date value.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { date.GetMonth(); }));
    // The listing made the direct one indirect; a direct handle itself is
    // still refused.
    Page::PageHandle pageDict = doc->GetPage(3)->GetPageADP();
    EXPECT_TRUE(pageDict->Annots->front().ObjectB.IsIndirect());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  Annotation::Create(doc->GetCore(), pageDict, Annotation::AnnotHandle(new ADP::Dictionary_Annotation()));
              }));
}

// The kind tests read only the dictionary itself: /IRT targets are not
// looked at, and a /State without /StateModel makes no state reply.
TEST_F(AnnotationTest, KindTestsTellRepliesStateRepliesGroupMembersAndPopupsApart)
{
    // The five flags are the expected answers of the five kind tests for a dictionary with these
    // entries. Several may be true at once, and root is not simply the absence of the others.
    struct Case {
        const char* entries;
        bool reply, stateReply, subordinate, markupPopup, root;
    };
    // A group member is subordinate and still a root, while a reply, a state reply and a popup
    // with a parent are not roots. The sixth row, with both /StateModel and /RT /Group, is neither
    // a state reply nor a group member. The Link ignores /IRT because it is not a markup kind.
    const Case cases[] = {
        {"/Subtype /Square", false, false, false, false, true},
        {"/Subtype /Square /IRT 10 0 R", true, false, false, false, false},
        {"/Subtype /Square /IRT 10 0 R /RT /Group", false, false, true, false, true},
        {"/Subtype /Text /StateModel (Review) /IRT 10 0 R", false, true, false, false, false},
        {"/Subtype /Text /State (Accepted) /IRT 10 0 R", true, false, false, false, false},
        {"/Subtype /Text /StateModel (Marked) /IRT 10 0 R /RT /Group", false, false, false, false, true},
        {"/Subtype /Popup /Parent 10 0 R", false, false, false, true, false},
        {"/Subtype /Popup", false, false, false, false, true},
        {"/Subtype /Link /IRT 10 0 R", false, false, false, false, true},
    };
    PdfText pdf;
    std::string refs;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        refs += std::to_string(10 + i) + " 0 R ";
        pdf.Obj(10 + i, "<< /Type /Annot /Rect [0 0 1 1] " + std::string(cases[i].entries) + " >>");
    }
    // The page comes after the loop because it needs the finished list of references. With nine
    // cases the highest object is 18, so /Size is 10 + 9 = 19.
    pdf.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [" + refs + "] >>")
        .XRef("/Size " + std::to_string(10 + sizeof(cases) / sizeof(cases[0])) + " /Root 1 0 R");
    Document::Ptr doc = OpenBytes(pdf.Text(), 0, "kinds.pdf");
    Page::PageHandle page = doc->GetPage(1)->GetPageADP();
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(cases[i].entries);
        // The items are taken from the array itself and not from GetRootAnnotations, which would
        // leave out the replies and popups this test is about.
        const Annotation::AnnotHandle item = page->Annots->at(i).ObjectB;
        EXPECT_EQ(cases[i].reply, AnnotIsReply(item));
        EXPECT_EQ(cases[i].stateReply, AnnotIsStateReply(item));
        EXPECT_EQ(cases[i].subordinate, AnnotIsGroupSubordinate(item));
        EXPECT_EQ(cases[i].markupPopup, AnnotIsMarkupPopup(item));
        EXPECT_EQ(cases[i].root, AnnotIsRoot(item));
    }
    // The two tests answer an empty handle with different error codes, so they are not
    // interchangeable for a caller that looks at the code.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([] { AnnotIsTextMarkup(Annotation::AnnotHandle()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { AnnotIsMarkup(Annotation::AnnotHandle()); }));
}

// New annotations go to the end of /Annots in the order of the calls, and an indirect array stays
// the same indirect object instead of being replaced by a direct one.
TEST_F(AnnotationTest, PageFactoriesAppendInCallOrderAndKeepTheArrayForm)
{
    Document::Ptr doc = Make();
    Page::Ptr indirect = doc->GetPage(2);
    const std::size_t before = AnnotsSize(*indirect);
    // AddRootAnnot returns the bare dictionary without a wrapper. It is already in the array and
    // already has /P pointing to the page.
    const Annotation::AnnotHandle first = indirect->AddRootAnnot();
    const PrinterMark::Ptr second = indirect->AddRootPrinterMark(PDL::RectAltUS(0, 0, 10, 10), L"");
    Page::PageHandle pageDict = indirect->GetPageADP();
    ASSERT_EQ(before + 2, pageDict->Annots->size());
    EXPECT_TRUE(pageDict->Annots.IsIndirect());
    EXPECT_EQ(first.GetRef(), pageDict->Annots->at(before).ObjectB.GetRef());
    EXPECT_EQ(second->GetAnnotADP().GetRef(), pageDict->Annots->at(before + 1).ObjectB.GetRef());
    EXPECT_EQ(pageDict.GetRef(), Of(first).P.GetRef());
    EXPECT_TRUE(second->IsRoot());
    // AddRootAnnot alone leaves a Text dictionary without /NM.
    PageRemoveAnnot(pageDict, first);
    EXPECT_EQ(before + 1, pageDict->Annots->size());
    // Removing an annotation that is no longer in the array is an error and not a silent success.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { PageRemoveAnnot(pageDict, first); }));

    // The rectangle forms over text check the rectangle before the name.
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { indirect->AddRootHighlight(PDL::RectAltUS(5, 0, 5, 10), true, L""); }));
    // No text under it: the rectangle itself.
    const Highlight::Ptr fitted = indirect->AddRootHighlight(PDL::RectAltUS(0, 0, 5, 10), true, L"");
    EXPECT_EQ("0 0 5 10", BoxText(fitted->GetRect()));
    // The two that remain are the PrinterMark and the fitted highlight. The highlight refused for
    // its zero width left nothing in the array.
    EXPECT_EQ(before + 2, pageDict->Annots->size());
    // PageRemoveAnnot took out only the array item, so the dictionary is still an object of the
    // document and is deleted separately before the save.
    doc->GetCore()->DocumentADP.DeleteObject(first);
    SaveChecked(*doc, "factories.pdf");
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
