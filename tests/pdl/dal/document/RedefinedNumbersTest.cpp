// Files whose last update defines anew a number that an older section used
// for a cross-reference stream, a freed object or an object stream: the page
// draws the later object, in the document, in a copy of the page and in its
// saves, and a field whose appearance stream took such a number is drawn and
// copied with it. The faults folder's files beside fixtures of each shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/cos/RedefinedNumbersSupport.h"
#include "pdl/dal/FaultCases.h"
#include "pdl/dal/PageTreeSupport.h"
#include "pdl/dal/rendering/PageRender.h"
#include "support/QpdfCheck.h"
#include "tests/fuzz/PageTextsFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class RedefinedNumbers : public PageTreeTestBase {
protected:
    // Saves into a new file of the scratch folder, read by qpdf.
    std::string SaveRead(Document& doc, const std::string& name, const std::string& source)
    {
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(path, source));
        return path;
    }
    // The pages' texts of the file at `path` as the library reads them.
    std::vector<std::string> TextsOf(const std::string& path)
    {
        const Document::Ptr doc = OpenBytes(ReadFile(path), 0, "reopened.pdf", true);
        return FuzzTesting::FuzzPageTexts(*doc, doc->GetPagesNum());
    }
};

TEST_F(RedefinedNumbers, ThePageDrawsTheLaterObjectAndSoDoItsCopyAndItsSaves)
{
    std::vector<FaultCase> fixtures;
    for (const COS::Testing::RedefinedNumberFile& file : COS::Testing::RedefinedNumberFiles())
        fixtures.push_back({file.name, file.bytes});
    const std::vector<std::string> expected = {"NEW\n"};
    for (const FaultCase& c :
         FaultCases({"xref-stream-number-reused-old-object-read.pdf", "xref-stream-number-reused-classic-old-object-read.pdf"},
                    fixtures)) {
        SCOPED_TRACE(c.name);
        const std::string source = FilePath("source.pdf");
        WriteFile(source, c.bytes);
        const Document::Ptr doc = OpenBytes(c.bytes);
        EXPECT_EQ(expected, FuzzTesting::FuzzPageTexts(*doc, 1));

        // A copy of the page before the new document's blank one keeps its
        // content.
        const Document::Ptr copy = NewDocument();
        copy->CopyPagesFrom(*doc, {1}, 1, nullptr);
        ASSERT_EQ(2u, copy->GetPagesNum());
        EXPECT_FALSE(copy->GetCore()->PageList().at(0)->Contents.IsEmpty());
        EXPECT_EQ(expected, FuzzTesting::FuzzPageTexts(*copy, 1));
        const std::string copied = SaveRead(*copy, "copy.pdf", source);
        EXPECT_EQ((std::vector<std::string>{"NEW\n", ""}), TextsOf(copied));
        EXPECT_EQ("NEW \f", Compact(RunCommand("pdftotext -l 1 " + copied + " - 2>/dev/null")));

        // The document saved whole, and with a change appended.
        doc->GetCore()->DocumentADP.Rebuild();
        const std::string whole = SaveRead(*doc, "whole.pdf", source);
        EXPECT_EQ(expected, TextsOf(whole));
        const Document::Ptr updated = OpenBytes(c.bytes, 0, "updated.pdf");
        updated->SetTitle(u"updated");
        updated->Save(nullptr);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(FilePath("updated.pdf"), source));
        EXPECT_EQ(expected, TextsOf(FilePath("updated.pdf")));
    }
}

// A text field whose widget's appearance stream is object 6, given anew by
// the last update after the middle one's cross-reference stream took 6.
std::string FieldFixture(COS::Testing::FormerUse use, bool streamLast)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [8 0 R] /DA (/Helv 12 Tf 0 g) "
               "/DR << /Font << /Helv 5 0 R >> >> >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /Helv 5 0 R >> >> "
                "/Contents 4 0 R /Annots [8 0 R] >>")
        .Stream(4, "", "BT /Helv 12 Tf 20 150 Td (Name:) Tj ET")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(8, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [20 40 280 100] /P 3 0 R /F 4 "
                "/DA (/Helv 12 Tf 0 g) >>")
        .XRef("/Size 9 /Root 1 0 R");
    COS::Testing::RedefinedNumberMiddle(pdf, use, true);
    pdf.Stream(6, "/Type /XObject /Subtype /Form /BBox [0 0 260 60] /Resources << /Font << /Helv 5 0 R >> >>",
               "0 0 0 rg 10 10 240 40 re f /Tx BMC BT /Helv 24 Tf 1 g 20 20 Td (Value) Tj ET EMC")
        .Obj(8, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Value) /Rect [20 40 280 100] /P 3 0 R /F 4 "
                "/DA (/Helv 12 Tf 0 g) /AP << /N 6 0 R >> >>");
    if (streamLast)
        pdf.XRefStream(11, "/Size 12 /Root 1 0 R");
    else
        pdf.XRef("/Size 12 /Root 1 0 R");
    return pdf.Text();
}

// Dark pixels of the page drawn with its fields at 72 dpi within the
// widget's box (20 40 280 100 of a 300 by 200 page).
std::size_t DarkInWidget(const Page& page)
{
    const Rendering::Testing::RgbImage image = Rendering::Testing::RenderPageWithAnnotations(page, 72);
    std::size_t dark = 0;
    for (int y = 100; y < 160; ++y)
        for (int x = 20; x < 280; ++x)
            dark += image.pixels[(std::size_t(y) * image.width + x) * 3] < 64;
    return dark;
}

TEST_F(RedefinedNumbers, AFieldDrawsAndCopiesTheAppearanceThatTookTheNumber)
{
    using COS::Testing::FormerUse;
    for (const FormerUse use : {FormerUse::XRefStream, FormerUse::HybridXRefStream})
        for (const bool streamLast : {true, false}) {
            SCOPED_TRACE(std::to_string(int(use)) + (streamLast ? " stream" : " table"));
            const std::string bytes = FieldFixture(use, streamLast);
            const std::string source = FilePath("source.pdf");
            WriteFile(source, bytes);
            const Document::Ptr doc = OpenBytes(bytes);
            // The appearance fills most of the widget's box.
            EXPECT_GT(DarkInWidget(*doc->GetPage(1)), 6000u);

            const Document::Ptr copy = NewDocument();
            copy->CopyPagesFrom(*doc, {1}, 1, nullptr);
            EXPECT_GT(DarkInWidget(*copy->GetPage(1)), 6000u);
            const std::string copied = SaveRead(*copy, "copy.pdf", source);
            const Document::Ptr reopened = OpenBytes(ReadFile(copied), 0, "reopened.pdf", true);
            EXPECT_GT(DarkInWidget(*reopened->GetPage(1)), 6000u);
        }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
