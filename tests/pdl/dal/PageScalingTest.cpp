// Scaling a page: through the user unit alone, or through the content, the
// boxes, the annotations with what hangs on them and the widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/Text.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Builds small PDFs in memory, scales page 1 through the public page interface and reads the
// result back from boxes, content operators, annotation dictionaries and form fields. The fixture
// writes the document text and finds an annotation by its object number, so the tests can name
// objects by the order in which they passed them in. Expected values are worked out by hand from
// rectangles whose x and y factors often differ, which exposes swapped axes and double scaling.
// The last test also restarts the library with a handler that records warning codes.
class PageScalingTest : public DalTest {
protected:
    // Page 3 under a node with the media box; annotations from object 10 on;
    // `form` lists the fields of /AcroForm.
    Document::Ptr Make(const std::string& pageEntries, const std::vector<std::string>& annotations = {},
                       const std::string& form = "")
    {
        // The entry at index i becomes object 10 + i, and each entry is listed in /Annots, even
        // one that is only a field dictionary. Links inside the entries, such as /Popup 11 0 R,
        // rely on this numbering, so inserting an entry shifts the numbers that later ones must
        // use.
        std::string refs;
        for (std::size_t i = 0; i < annotations.size(); ++i)
            refs += std::to_string(10 + i) + " 0 R ";
        PdfText pdf;
        // An empty `form` leaves /AcroForm out altogether, while a single space gives a form whose
        // /Fields array is empty.
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R" + (form.empty() ? "" : " /AcroForm << /Fields [" + form + "] >>") +
                       " >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [100 100 712 892] >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [" + refs + "] " + pageEntries + " >>")
            .Stream(4, "", "0 0 m 10 10 l S")
            .Obj(5, "<< /Type /Page /Parent 2 0 R >>")
            .Obj(6, "<< /Producer (test) >>");
        for (std::size_t i = 0; i < annotations.size(); ++i)
            pdf.Obj(10 + i, annotations[i]);
        pdf.XRef("/Size " + std::to_string(10 + annotations.size()) + " /Root 1 0 R /Info 6 0 R");
        return OpenBytes(pdf.Text());
    }
    static ADP::Dictionary_Annotation& Annot(const Document::Ptr& doc, COS::ObjNo number)
    {
        // The search covers only what page 1 lists in /Annots, and direct entries cannot match
        // because they have no object number of their own. The returned reference outlives the
        // temporary handle, so the document has to stay open while it is used.
        for (const auto& item : *Page::PageHandle(doc->GetPage(1)->GetPageADP())->Annots.operator->())
            if (!item.ObjectB.IsEmpty() && item.ObjectB.GetObjID().objNo == number)
                return *Annotation::AnnotHandle(item.ObjectB).operator->();
        throw std::runtime_error("no such annotation");
    }
};

// Whatever the path, the page's size on the device ends up scaled.
TEST_F(PageScalingTest, EqualFactorsChangeOnlyTheUnitWhileItStaysAtOneOrAbove)
{
    struct Case {
        const char* entries;
        double sx, sy;
        double unit;
        const char* media;
    };
    // Equal factors multiply the unit: 4 * 0.5 = 2 leaves the boxes alone. When the product falls
    // below 1, the unit becomes 1 and the boxes take the product: 1.5 * 0.5 = 0.75 turns 712 into
    // 534. Unequal factors fold the old unit in as well: 1.5 with 2 and 1 gives 3 across and 1.5
    // up, so 100 100 becomes 300 150.
    const Case cases[] = {
        {"", 1, 1, 1, "100 100 712 892"},
        {"", 2, 2, 2, "100 100 712 892"},
        {"/UserUnit 4", 0.5, 0.5, 2, "100 100 712 892"},
        {"", 0.5, 0.5, 1, "50 50 356 446"},
        {"/UserUnit 1.5", 0.5, 0.5, 1, "75 75 534 669"},
        {"/UserUnit 1.5", 2, 1, 1, "300 150 2136 1338"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entries) + " " + std::to_string(c.sx) + " " + std::to_string(c.sy));
        Document::Ptr doc = Make(c.entries);
        const Page::Ptr page = doc->GetPage(1);
        page->Scale(c.sx, c.sy);
        // Exact comparison of doubles holds here because the units and factors in the table are
        // exact in binary.
        EXPECT_EQ(c.unit, page->GetUserUnit());
        EXPECT_EQ(c.media, BoxText(page->GetMediaBox()));
        // Factors of 1 and 1 must not mark the document as modified.
        EXPECT_EQ(c.sx != 1 || c.sy != 1, doc->IsModified());
        // The node and the other page keep their box.
        EXPECT_EQ("100 100 712 892", BoxText(doc->GetPage(2)->GetMediaBox()));
    }
    Document::Ptr doc = Make("");
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for "zero or less" would let it through.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        const CEL::Errors errors = COS::Testing::ErrorsOf([&] { doc->GetPage(1)->Scale(bad, 1); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(Code(ERR_WRONG_PARAM), errors[0].GetCode());
        EXPECT_EQ(L"1", errors[0].GetData(1));
    }
    // The same document served all three rejected calls, so none of them may have changed it
    // before failing.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(PageScalingTest, TheGeneralPathScalesContentBoxesAnnotationsAndWidgetsOnce)
{
    const std::string rect = " /Rect [10 10 20 30]";
    // Objects 11 to 14 can be reached twice, from /Annots and through /Popup or /IRT links, with
    // 14 replying to the reply 13. Scaling by 2 across must give x values of 20 and 40; a second
    // pass would give 40 and 80.
    Document::Ptr doc = Make("/TrimBox [0 0 50 50]",
                             {
                                 "<< /Type /Annot /Subtype /Ink /InkList [[10 10 20 30]] /Popup 11 0 R" + rect + " >>",
                                 "<< /Type /Annot /Subtype /Popup /Parent 10 0 R" + rect + " >>",
                                 "<< /Type /Annot /Subtype /Text /IRT 10 0 R" + rect + " >>",
                                 "<< /Type /Annot /Subtype /Highlight /IRT 10 0 R"
                                 " /QuadPoints [10 30 20 30 10 10 20 10]" +
                                     rect + " >>",
                                 "<< /Type /Annot /Subtype /Text /IRT 13 0 R" + rect + " >>",
                                 "<< /Type /Annot /Subtype /Widget /FT /Tx /T (t)" + rect + " >>",
                                 "<< /Type /Annot /Subtype /Widget /FT /Sig /T (s) /Rect [0 0 0 0] >>",
                             },
                             "15 0 R 16 0 R");
    const Page::Ptr page = doc->GetPage(1);
    page->Scale(2, 1);

    // The old operators stay as they are behind a matrix that doubles x, so the line's end at 10
    // 10 is drawn at 20 10.
    EXPECT_EQ("2 0 0 1 0 0 cm 0 0 m 10 10 l S", Text(page->GetContentEditor()->GetContent()->OperatorList));
    Page::PageHandle dict = page->GetPageADP();
    EXPECT_EQ("200 100 1424 892", BoxText(page->GetMediaBox()));
    // The page has no /CropBox of its own and must not gain one, whereas its own /TrimBox is
    // scaled.
    EXPECT_TRUE(dict->CropBox.IsEmpty());
    EXPECT_EQ("0 0 100 50", BoxText(page->GetTrimBox()));
    for (COS::ObjNo n = 10; n <= 14; ++n)
        EXPECT_EQ("20 10 40 30", BoxText(Annot(doc, n).Rect)) << n;
    EXPECT_EQ(40, Annot(doc, 10).Ink_InkList.at(0).at(1).x);
    EXPECT_EQ(30, Annot(doc, 10).Ink_InkList.at(0).at(1).y);
    // The source gives no /M, so a value here was set by the scaling.
    EXPECT_FALSE(Annot(doc, 10).M.IsEmpty());
    EXPECT_EQ(40, Annot(doc, 13).TextMarkup_QuadPoints.at(0)[1].x);
    const std::vector<FormField::Ptr> fields = page->GetFormFields();
    EXPECT_EQ("20 10 40 30", BoxText(fields.at(0)->GetRect()));
    // A signature field with an empty rectangle stays empty.
    EXPECT_EQ("0 0 0 0", BoxText(fields.at(1)->GetRect()));
    // The lambda is called on the spot and yields the path; the temporary stream is destroyed at
    // the end of the save statement, before the file is checked.
    EXPECT_TRUE(QpdfChecks([&] {
        const std::string path = FilePath("out.pdf");
        doc->SaveTo(FileStream(path, true), nullptr);
        return path;
    }()));
}

// A reply held in /Annots directly, not by reference, is an annotation
// like any other: it becomes an indirect object and is scaled with its page.
TEST_F(PageScalingTest, ADirectReplyIsScaledWithThePage)
{
    Document::Ptr doc = Make("", {"<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>"});
    Page::PageHandle dict = doc->GetPage(1)->GetPageADP();
    ADP::Dictionary_Page::AnnotsArray::Item direct;
    // A handle made from a new dictionary has no object number yet, which is what makes the entry
    // direct once it is pushed into /Annots.
    direct.ObjectB = Annotation::AnnotHandle(new ADP::Dictionary_Annotation());
    direct.ObjectB->subtype = ADP::Dictionary_Annotation::Subtype::Text;
    direct.ObjectB->Rect = PDL::RectAltUS(0, 0, 10, 10);
    direct.ObjectB->markup.IRT = Page::PageHandle(doc->GetPage(1)->GetPageADP())->Annots->at(0).ObjectB;
    dict->Annots->push_back(direct);

    EXPECT_EQ("", LastCode([&] { doc->GetPage(1)->Scale(2, 1); }));
    // `direct` was copied into the array, so these checks also depend on both copies of the handle
    // sharing one annotation.
    EXPECT_TRUE(direct.ObjectB.IsIndirect());
    EXPECT_EQ("0 0 20 10", BoxText(direct.ObjectB->Rect));
}

// Keeps the codes in a set, so a test can ask whether a warning came up, but not how often or in
// what order.
class Warnings : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors& warnings) override
    {
        for (const CEL::Error& entry : warnings)
            Codes.insert(entry.GetCode());
    }
    std::set<std::string> Codes;
};

// One odd item never fails the whole page: a widget that no field of the
// form owns is left out of scaling and of the name test of new fields, with
// a warning; a 3D annotation has its class and is scaled.
TEST_F(PageScalingTest, OddItemsAreSkippedWithAWarning)
{
    Warnings warnings;
    // The handler is passed in at initialization, so the running library is shut down first and
    // started again with it.
    ASSERT_TRUE(UnInitialize().empty());
    ASSERT_TRUE(Initialize({Resources()}, m_Temp.Path().wstring(), nullptr, &warnings, ColorSpace::Gray18,
                           ColorSpace::SRGB, ColorSpace::CMYK, true)
                    .empty());
    {
        // The single space for `form` yields an empty /Fields array. Widget 11 and field 12
        // therefore point at each other, yet neither can be reached from the form.
        Document::Ptr doc = Make("", {"<< /Type /Annot /Subtype /3D /Rect [0 0 50 50] >>",
                                      "<< /Type /Annot /Subtype /Widget /Rect [50 50 60 60] /Parent 12 0 R >>",
                                      "<< /FT /Tx /T (lost) /Kids [11 0 R] >>"},
                                 " ");
        const Page::Ptr page = doc->GetPage(1);
        page->Scale(2, 1);
        EXPECT_EQ("200 100 1424 892", BoxText(page->GetMediaBox()));
        EXPECT_EQ("0 0 100 50", BoxText(Annot(doc, 10).Rect));
        page->AddText(u"new", PDL::RectAltUS(0, 0, 10, 10));
        // Three entries are in /Annots, but only one counts as a root annotation.
        EXPECT_EQ(1u, page->GetRootAnnotations().size());
    }
    EXPECT_TRUE(warnings.Codes.count(Code(ERR_PDF_STRUCTURE)));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
