// Copying pages between documents: exactly the pages' closure is copied,
// inherited attributes become the copies' own, and images keep their bytes
// and filter.
#include <gtest/gtest.h>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/PageTreeSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class CopyPagesTest : public PageTreeTestBase {};

// Lines of `pdfimages -list` without the page and image numbers and the
// object numbers: type, size, colour, bits, encoding and stream length.
std::vector<std::string> ImageRows(const std::string& path)
{
    std::vector<std::string> rows;
    std::istringstream lines(RunCommand("pdfimages -list " + path + " 2>&1"));
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        std::string field;
        while (fields >> field)
            f.push_back(field);
        if (f.size() < 16)
            continue;
        rows.push_back(f[2] + " " + f[3] + "x" + f[4] + " " + f[5] + " " + f[7] + " " + f[8] + " " + f[14]);
    }
    return rows;
}

TEST_F(CopyPagesTest, CopiesTakeTheirInheritedAttributesAndKeepTheSourceOrder)
{
    Document::Ptr source = OpenBytes(TreeFixture(), 0, "source.pdf");
    const std::vector<std::string> facts = PageFacts(FilePath("source.pdf"));
    // Saved, so that the source starts unmodified.
    source->SaveTo(FileStream(FilePath("source-saved.pdf"), true), nullptr);
    ASSERT_FALSE(source->IsModified());
    Document::Ptr doc = NewDocument();
    // Listed out of order and twice: pages 1 and 4 once each, in that order,
    // before the new document's own page.
    doc->CopyPagesFrom(*source, {4, 1, 4}, 1, nullptr);
    ASSERT_EQ(3u, doc->GetPagesNum());
    ASSERT_TRUE(TreeConsistent(*doc));
    // Page 1 carries the rotation, crop box and media box it inherited.
    PageADPPtr first = doc->GetCore()->PageList()[0];
    EXPECT_FALSE(first->Rotate.IsEmpty());
    EXPECT_FALSE(first->CropBox.IsEmpty());
    EXPECT_FALSE(first->Resources.IsEmpty());
    const std::string path = SaveChecked(*doc, "copied.pdf");
    EXPECT_EQ((std::vector<std::string>{facts[0], facts[3], BlankFacts()}), PageFacts(path));
    EXPECT_FALSE(source->IsModified());
}

// Entries whose references lead nowhere count as absent: the copies take what
// the pages inherit instead, as a reader of the source sees them, and copies
// of pages that do and do not have an entry of their own sit side by side.
TEST_F(CopyPagesTest, EntriesLeadingNowhereAreInherited)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 300 300] /Rotate 180 "
                "/Resources << /Font << /F1 8 0 R >> >> >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /MediaBox 99 0 R /CropBox 98 0 R /Rotate 97 0 R "
                "/Resources 96 0 R >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R /MediaBox [0 0 200 250] /Rotate 90 "
                "/Resources << /Font << /F1 8 0 R >> >> >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /CropBox [5 5 100 100] >>")
        .Stream(6, "", "BT /F1 12 Tf 20 20 Td (Inherits) Tj ET")
        .Stream(7, "", "BT /F1 12 Tf 20 20 Td (Owns) Tj ET")
        .Obj(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .XRef("/Size 9 /Root 1 0 R");
    WriteFile(FilePath("nowhere.pdf"), pdf.Text());
    std::vector<std::string> expected = PageFacts(FilePath("nowhere.pdf"));
    ASSERT_EQ(3u, expected.size());
    expected.push_back(BlankFacts());
    Document::Ptr source = OpenBytes(pdf.Text());
    Document::Ptr doc = NewDocument();
    doc->CopyPagesFrom(*source, {1, 2, 3}, 1, nullptr);
    ASSERT_TRUE(TreeConsistent(*doc));
    EXPECT_EQ(expected, PageFacts(SaveChecked(*doc, "nowhere-copied.pdf")));
}

// A page the source holds only in its file is copied without building it:
// its annotations (a link, a widget, one that is no dictionary) are taken as
// they are, and the source page stays unread.
TEST_F(CopyPagesTest, PagesOnlyInTheFileAreCopiedWithoutBuildingThem)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 300] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [5 0 R 6 0 R 7 0 R] >>")
        .Stream(4, "", "0 0 m 10 10 l S")
        .Obj(5, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /P 3 0 R >>")
        .Obj(6, "<< /FT /Tx /T (name) /Rect [20 20 60 40] /P 3 0 R >>")
        .Obj(7, "(no dictionary)")
        .XRef("/Size 8 /Root 1 0 R");
    Document::Ptr source = OpenBytes(pdf.Text());
    Document::Ptr doc = NewDocument();
    doc->CopyPagesFrom(*source, {1}, 1, nullptr);
    EXPECT_TRUE(source->GetCore()->PageList()[0].GetRef()->IsOnlyInTheFile());
    PageADPPtr copy = doc->GetCore()->PageList()[0];
    EXPECT_FALSE(copy->MediaBox.IsEmpty()) << "inherited";
    const std::string path = SaveChecked(*doc, "annotations-copied.pdf");
    Document::Ptr saved = OpenBytes(ReadFile(path));
    const Core::Ptr& core = saved->GetCore();
    const COS::ObjectPtr page = core->DocumentADP.GetCOSObject(core->PageList()[0].GetObjID(), false);
    const COS::ConstObjectPtr annotations = page->dictionary.Get("Annots");
    ASSERT_TRUE(annotations && annotations->type == COS::Object::Array);
    ASSERT_EQ(3u, annotations->array.Size());
    EXPECT_EQ("Link", core->DocumentADP.GetCOSObject(annotations->array[0]->id, false)->dictionary.Get("Subtype")->text);
    EXPECT_EQ("name", core->DocumentADP.GetCOSObject(annotations->array[1]->id, false)->dictionary.Get("T")->text);
    EXPECT_EQ("no dictionary", core->DocumentADP.GetCOSObject(annotations->array[2]->id, false)->text);
}

// Deleting a page with its content after a copy: the copies are not walked
// to see whether they use what the page used (they refer only to copies and
// to the parent node), unless a copy was changed since, or the page deleted
// is a copy itself. What another page uses stays in each case.
TEST_F(CopyPagesTest, DeepDeletionAfterACopyKeepsWhatOthersUse)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 300 300] "
                "/Resources << /Font << /F1 8 0 R >> >> >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>")
        .Stream(6, "", "BT /F1 12 Tf 20 20 Td (Shared) Tj ET")
        .Stream(7, "", "BT /F1 12 Tf 20 20 Td (Own) Tj ET")
        .Obj(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .XRef("/Size 9 /Root 1 0 R");
    WriteFile(FilePath("shared.pdf"), pdf.Text());
    const std::vector<std::string> facts = PageFacts(FilePath("shared.pdf"));
    ASSERT_EQ(3u, facts.size());
    Document::Ptr source = OpenBytes(pdf.Text());

    // The new document's own page goes with its content; the copies stay.
    Document::Ptr doc = NewDocument();
    PageADPPtr blank = doc->GetCore()->PageList()[0];
    const bool blankHasContent = !blank->Contents.IsEmpty();
    doc->CopyPagesFrom(*source, {1, 2, 3}, 1, nullptr);
    doc->DeletePage(4, true);
    EXPECT_EQ(facts, PageFacts(SaveChecked(*doc, "deep-blank.pdf")));
    if (blankHasContent) {
        EXPECT_NE(std::string::npos, Qpdf("--check " + FilePath("deep-blank.pdf")).find("No syntax or stream"));
    }

    // A copy changed to show the new page's content keeps it alive.
    doc = NewDocument();
    blank = doc->GetCore()->PageList()[0];
    doc->CopyPagesFrom(*source, {1, 2, 3}, 1, nullptr);
    if (blankHasContent) {
        PageADPPtr second = doc->GetCore()->PageList()[1];
        second.MarkModified();
        second->Contents = blank->Contents;
    }
    doc->DeletePage(4, true);
    const std::vector<std::string> changed = PageFacts(SaveChecked(*doc, "deep-changed.pdf"));
    ASSERT_EQ(3u, changed.size());
    EXPECT_EQ(facts[0], changed[0]);
    EXPECT_EQ(blankHasContent ? BlankFacts().substr(BlankFacts().find("text:")) : facts[1].substr(facts[1].find("text:")),
              changed[1].substr(changed[1].find("text:")));

    // A copy deleted with its content keeps what another copy shares.
    doc = NewDocument();
    doc->CopyPagesFrom(*source, {1, 2, 3}, 1, nullptr);
    doc->DeletePage(1, true);
    EXPECT_EQ((std::vector<std::string>{facts[1], facts[2], BlankFacts()}), PageFacts(SaveChecked(*doc, "deep-copy.pdf")));
}

TEST_F(CopyPagesTest, OnlyTheClosureOfThePagesIsCopied)
{
    Document::Ptr source = OpenBytes(TreeFixture(), 0, "source.pdf");
    Document::Ptr doc = NewDocument();
    doc->CopyPagesFrom(*source, {3}, 2, nullptr);
    const std::string path = SaveChecked(*doc, "closure.pdf");
    // Every object uncompressed, streams included.
    const std::string qdf = FilePath("closure-qdf.pdf");
    Qpdf("--qdf --object-streams=disable " + path + " " + qdf);
    const std::string text = ReadFile(qdf);
    // Page 3's content, resources, font and image came; page 2's form, the
    // other pages' contents, the outline and the source's nodes did not.
    for (const char* present : {"(Shared)", "/Helvetica", "/Subtype /Image"})
        EXPECT_NE(std::string::npos, text.find(present)) << present;
    for (const char* absent : {"/Subtype /Form", "(One)", "(Four)", "/Outlines", "(To two)", "/Rotate 90"})
        EXPECT_EQ(std::string::npos, text.find(absent)) << absent;
    EXPECT_EQ("2", Compact(Qpdf("--show-npages " + path)));
}

TEST_F(CopyPagesTest, Refusals)
{
    Document::Ptr source = OpenBytes(TreeFixture(), 0, "source.pdf");
    Document::Ptr doc = NewDocument();
    struct Case {
        std::vector<std::uint32_t> pages;
        std::uint32_t position;
    };
    for (const Case& c : {Case{{}, 1}, Case{{1}, 0}, Case{{1}, 3}, Case{{0, 2}, 1}, Case{{2, 5}, 1}}) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->CopyPagesFrom(*source, c.pages, c.position, nullptr); }));
    }
    EXPECT_EQ(1u, doc->GetPagesNum());
}

TEST_F(CopyPagesTest, CopyingIntoTheSameDocumentMakesIndependentCopies)
{
    Document::Ptr doc = OpenBytes(TreeFixture());
    doc->CopyPagesFrom(*doc, {2, 3}, 5, nullptr);
    ASSERT_EQ(6u, doc->GetPagesNum());
    ASSERT_TRUE(TreeConsistent(*doc));
    WriteFile(FilePath("fixture.pdf"), TreeFixture());
    std::vector<std::string> expected = PageFacts(FilePath("fixture.pdf"));
    expected.push_back(expected[1]);
    expected.push_back(expected[2]);
    EXPECT_EQ(expected, PageFacts(SaveChecked(*doc, "self.pdf")));
}

// JPEG images keep their bytes and filter; the copied pages render as the
// source's do.
TEST_F(CopyPagesTest, CorpusImagesKeepTheirEncoding)
{
    const std::string source = COS::Testing::kCorpusDir + "/qpdf-image-streams.pdf";
    if (ReadFile(source).empty())
        GTEST_SKIP() << "no corpus";
    DocumentOptions options;
    Document::Ptr from(new Document(FileStream(source, false, true), COS::SecurityHandler::Ptr(), options, nullptr));
    Document::Ptr doc = NewDocument();
    doc->CopyPagesFrom(*from, {2, 5, 8, 9}, 1, nullptr);
    doc->DeletePage(5, false);
    const std::string path = SaveChecked(*doc, "images.pdf");
    const std::vector<std::string> all = ImageRows(source);
    ASSERT_EQ(9u, all.size());
    EXPECT_EQ((std::vector<std::string>{all[1], all[4], all[7], all[8]}), ImageRows(path));
    for (const int page : {1, 3}) {
        const int from_page = page == 1 ? 2 : 8;
        const std::string a = RunCommand("pdftoppm -r 20 -f " + std::to_string(from_page) + " -l " +
                                         std::to_string(from_page) + " " + source + " 2>/dev/null");
        const std::string b = RunCommand("pdftoppm -r 20 -f " + std::to_string(page) + " -l " +
                                         std::to_string(page) + " " + path + " 2>/dev/null");
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, b) << "page " << page;
    }
}

// Names holding bytes outside "!" to "~" keep their meaning in a copy: a
// Type 3 font whose /CharProcs and /Differences hold /#0b beside the empty
// name, and a name of a byte above 0x7f, are written escaped, so that qpdf
// reads every key once (a raw vertical tab is white space to it) and draws
// the copy as the source; the same on the file that showed it.
TEST_F(CopyPagesTest, NamesWithControlBytesKeepTheirMeaning)
{
    std::string widths = "[1000 1000";
    for (int code = 13; code < 233; ++code)
        widths += " 0";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 100 100] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>")
        .Stream(4, "", "BT /F1 20 Tf 10 40 Td <0b0ce9> Tj ET")
        .Obj(5, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
                " /CharProcs 6 0 R /Encoding << /Differences [11 /#0b / 233 /#e9] >> /FirstChar 11 /LastChar 233"
                " /Widths 10 0 R /Resources << >> >>")
        .Obj(6, "<< /#0b 7 0 R / 8 0 R /#e9 9 0 R >>")
        .Stream(7, "", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f")
        .Stream(8, "", "1000 0 0 0 1000 1000 d1 0 0 500 500 re f")
        .Stream(9, "", "1000 0 0 0 1000 1000 d1 500 500 500 500 re f")
        .Obj(10, widths + " 1000]")
        .XRef("/Size 11 /Root 1 0 R");
    const Document::Ptr fixture = OpenBytes(pdf.Text());
    const std::string fault = COS::Testing::CorpusFaultFile("pdfjs-issue5896.pdf");
    std::vector<std::pair<std::string, Document::Ptr> > sources = {{FilePath("in.pdf"), fixture}};
    if (fault.empty())
        std::printf("skipped pdfjs-issue5896.pdf: not in ../shared/corpus-faults\n");
    else
        sources.push_back({fault, Document::Ptr(new Document(FileStream(fault, false, true),
                                                             COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr))});
    for (const auto& source : sources) {
        SCOPED_TRACE(source.first);
        Document::Ptr doc = NewDocument();
        doc->CopyPagesFrom(*source.second, {1}, 1, nullptr);
        const std::string path = FilePath("names.pdf");
        std::remove(path.c_str());
        SaveChecked(*doc, "names.pdf");
        const std::string json = Qpdf("--json --json-key=qpdf " + path);
        EXPECT_NE(std::string::npos, json.find("\"/\\u000b\": ")) << json;
        EXPECT_NE(std::string::npos, json.find("\"/\": ")) << json;
        const std::string drawn = "pdftoppm -r 36 -f 1 -l 1 ";
        const std::string a = RunCommand(drawn + source.first + " 2>/dev/null");
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, RunCommand(drawn + path + " 2>/dev/null"));
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
