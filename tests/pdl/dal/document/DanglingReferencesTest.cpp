// A reference to an object a file lacks names nothing, also once the
// document has made new objects and saved them: no new object takes its
// number (the information dictionary of a file that has none, whose number
// the open reserves, included), in saves appended to the file and in whole
// rewrites. The faults folder's file beside fixtures of the same cause.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pdl/cos/SaveTestSupport.h"
#include "pdl/dal/FaultCases.h"
#include "pdl/dal/PageTreeSupport.h"
#include "pdl/dal/forms/Text.h"
#include "support/QpdfCheck.h"
#include "tests/fuzz/PageTextsFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class DanglingReferences : public PageTreeTestBase {};

// A form whose font descriptor 5 names a font program 10 that the file
// lacks, 10 being the number after the table's last: the file has no
// information dictionary (the open reserves 10 for it), or one (the first
// object made takes 10). The descriptor lies in the file or in an object
// stream (its cross-reference stream 9, then its object stream 11).
std::string DanglingFixture(bool information, bool objectStream)
{
    PdfText pdf(objectStream ? "1.5" : "1.4");
    const std::string descriptor = "<< /Type /FontDescriptor /FontName /Chalkduster /Flags 32 /FontBBox [0 -200 "
                                   "1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 "
                                   "/FontFile2 10 0 R >>";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /DR << /Font << /F3 8 0 R >> >> "
               "/DA (/F3 12 Tf 0 g) >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 7 0 R /Resources << /Font << /F1 "
                "4 0 R /F3 8 0 R >> >> /Annots [6 0 R] >>")
        .Obj(4, "<< /Type /Font /Subtype /TrueType /BaseFont /Chalkduster /FirstChar 32 /LastChar 32 /Widths [600] "
                "/Encoding /WinAnsiEncoding /FontDescriptor 5 0 R >>")
        .Obj(6, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [50 600 300 630] /P 3 0 R "
                "/DA (/F3 12 Tf 0 g) /F 4 >>")
        .Stream(7, "", "BT /F1 24 Tf 50 700 Td (TASK INFORMATION) Tj ET")
        .Obj(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    if (objectStream) {
        pdf.ObjStm(11, {{5, descriptor}}, "", true);
        if (information)
            pdf.Obj(12, "<< /Producer (fixture) >>");
        pdf.XRefStream(9, information ? "/Size 13 /Root 1 0 R /Info 12 0 R" : "/Size 12 /Root 1 0 R");
    } else {
        pdf.Obj(5, descriptor);
        if (information)
            pdf.Obj(9, "<< /Producer (fixture) >>");
        pdf.XRef(information ? "/Size 10 /Root 1 0 R /Info 9 0 R" : "/Size 10 /Root 1 0 R");
    }
    return pdf.Text();
}

// The saved file as qpdf reads it: what object 5 names as its font program
// ("" for nothing), and the trailer's information dictionary.
std::string FontProgramOf(const std::string& path)
{
    COS::Testing::PeerReaders peer(ReadFile(path));
    const std::string descriptor = peer.QpdfObject("5");
    std::smatch match;
    if (!std::regex_search(descriptor, match, std::regex("/FontFile2 (\\d+) 0 R")))
        return "";
    // A number with no object reads as null.
    const std::string program = peer.QpdfObject(match[1].str());
    return program == "null" ? "" : match[1].str() + ": " + program;
}

TEST_F(DanglingReferences, NoNewObjectTakesTheNumberAReferenceToNothingNames)
{
    // An object stream that nothing read is looked into for the number the
    // open reserved, not for later ones (decoding every stream at the first
    // new number would cost a large document's edit more than the edit).
    const std::vector<FaultCase> fixtures = {{"direct, no information", DanglingFixture(false, false)},
                                             {"direct, information", DanglingFixture(true, false)},
                                             {"object stream, no information", DanglingFixture(false, true)}};
    for (const FaultCase& c : FaultCases({"save-dangling-reference-takes-new-info-dictionary.pdf"}, fixtures)) {
        SCOPED_TRACE(c.name);
        const std::string source = FilePath("source.pdf");
        WriteFile(source, c.bytes);
        const std::vector<std::string> texts = {"TASK INFORMATION\n"};

        // The title set and saved in place, appended to the file; the field
        // filled, which makes objects, and saved to another file; both
        // saves again after a rewrite.
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(whole ? "rewritten" : "appended");
            const Document::Ptr titled = OpenBytes(c.bytes, 0, "titled.pdf");
            titled->SetTitle(u"titled");
            if (whole)
                titled->GetCore()->DocumentADP.Rebuild();
            titled->Save(nullptr);
            EXPECT_TRUE(QvtTest::QpdfReadsSave(FilePath("titled.pdf"), source));
            EXPECT_EQ("", FontProgramOf(FilePath("titled.pdf")));

            const Document::Ptr filled = OpenBytes(c.bytes, 0, "filled.pdf", true);
            const boost::shared_ptr<DAL::Text> field = boost::dynamic_pointer_cast<DAL::Text>(filled->GetPage(1)->GetFormField(0));
            ASSERT_TRUE(field);
            field->SetText(u"Filled");
            if (whole)
                filled->GetCore()->DocumentADP.Rebuild();
            const std::string saved = SaveChecked(*filled, "filled-saved.pdf");
            EXPECT_TRUE(QvtTest::QpdfReadsSave(saved, source));
            EXPECT_EQ("", FontProgramOf(saved));
            const Document::Ptr reopened = OpenBytes(ReadFile(saved), 0, "reopened.pdf", true);
            EXPECT_EQ(texts, FuzzTesting::FuzzPageTexts(*reopened, 1));
            const boost::shared_ptr<DAL::Text> again =
                boost::dynamic_pointer_cast<DAL::Text>(reopened->GetPage(1)->GetFormField(0));
            ASSERT_TRUE(again);
            EXPECT_EQ(u"Filled", again->GetText());
        }
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
