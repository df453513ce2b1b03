// The editable content of pages and forms: loading, writing back, cached
// matrices and the clean-up pass.
#include <gtest/gtest.h>

#include <iterator>

#include "pdl/adp/Date.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Page 3: /Contents an array of two streams ("q", "Q"); page 5: no
// /Contents; page 7: one stream that draws the form /Fm0 (object 20).
std::string ThreePages()
{
    PdfText pdf;
    // /Size is the highest object number plus one, here 20 + 1. A test that adds a stream must
    // therefore compare numbers, not assume one, as free numbers such as 6 lie between the used
    // ones.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [10 0 R 11 0 R] >>")
        .Obj(4, "<< /Producer (test) >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>")
        .Obj(7, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 12 0 R "
                "/Resources << /XObject << /Fm0 20 0 R >> >> >>")
        .Stream(10, "", "q")
        .Stream(11, "", "Q")
        .Stream(12, "", "/Fm0 Do")
        .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 m 10 10 l S")
        .XRef("/Size 21 /Root 1 0 R /Info 4 0 R");
    return pdf.Text();
}

// Each test gets its own fixture and so its own freshly opened document; edits never carry over
// from one test to the next. Most tests edit through Content, save to a second file and let qpdf
// read that file, so the result is judged by a reader other than the code under test.
class ContentTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = OpenBytes(ThreePages());
    }
    void TearDown() override
    {
        // The document is released before the base fixture is torn down, the reverse of the order
        // in SetUp.
        m_Doc.reset();
        DalTest::TearDown();
    }
    Core& TheCore() { return *m_Doc->DocCore; }
    // The index counts from 0 in page order, while the tests name pages by object number: 0 is
    // object 3, 1 is object 5 and 2 is object 7.
    Content::Ptr PageContent(std::size_t index) { return TheCore().GetContent(TheCore().PageList().at(index)); }
    ADP::Stream_XObject_FormPtr Form()
    {
        // Index 2 is page object 7, the one page here whose /Resources name /Fm0.
        Core::PageHandle page = TheCore().PageList().at(2);
        ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources = page->Resources;
        return resources->XObject().EntriesC.at("Fm0");
    }
    // Saves into a new file and returns its path.
    std::string SaveCopy()
    {
        // The name is the same on every call, so a second save in one test replaces the first
        // file; read what you need from it before saving again.
        const std::string path = FilePath("out.pdf");
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        return path;
    }

    // The number of the one content stream of a page in a saved file.
    static std::string ContentsNumber(const std::string& path, COS::ObjNo page)
    {
        const std::string shown = Qpdf("--show-object=" + std::to_string(page) + " " + path);
        // "/Contents " is 10 characters long, hence at + 10 for the first character of the value.
        // From "/Contents 21 0 R" the function returns "21". A missing entry or an array gives
        // "none: " and the object's text, which matches no object number and shows up in the
        // failure message.
        const std::size_t at = shown.find("/Contents ");
        if (at == std::string::npos || shown.compare(at + 10, 1, "[") == 0)
            return "none: " + shown;
        return shown.substr(at + 10, shown.find(' ', at + 10) - at - 10);
    }

    // The helpers above go through this pointer, so none of them may be called between a reset and
    // the next OpenBytes.
    Document::Ptr m_Doc;
};

TEST_F(ContentTest, AnArrayOfStreamsLoadsAsOneTextWithASpaceBeforeEachStream)
{
    // Joined without white space, the two streams would read as the single token "qQ"; a count of
    // two shows that they were kept apart.
    const Content::Ptr content = PageContent(0);
    EXPECT_EQ(2u, content->OperatorList.size());
    EXPECT_EQ("q Q", Text(content->OperatorList));
    EXPECT_FALSE(content->IsModified());
}

TEST_F(ContentTest, SavingReplacesAnArrayByOneNewStreamWithTheDateOfTheChange)
{
    const Content::Ptr content = PageContent(0);
    // The operator goes in before the given position: next(begin) is Q, so the list becomes q, RG,
    // Q.
    content->InsertOperator(std::next(content->OperatorList.begin()), ParseOne("1 0 0 RG"));
    const std::string path = SaveCopy();
    EXPECT_TRUE(QpdfChecks(path));
    const std::string page = Qpdf("--show-object=3 " + path);
    EXPECT_NE(std::string::npos, page.find("/LastModified (D:")) << page;
    // Neither old stream is reused: the page must name a single stream with a number of its own.
    // If ContentsNumber found none, the data comparison below fails.
    const std::string number = ContentsNumber(path, 3);
    EXPECT_NE("10", number);
    EXPECT_NE("11", number);
    const std::string data = Qpdf("--show-object=" + number + " --filtered-stream-data " + path);
    EXPECT_EQ("q 1 0 0 RG Q", Compact(data));
    // Saving to another file also counts as writing back, so the content no longer reports a
    // change.
    EXPECT_FALSE(content->IsModified());
}

TEST_F(ContentTest, APageWithoutContentsGetsANewIndirectStream)
{
    const Content::Ptr content = PageContent(1);
    EXPECT_TRUE(content->OperatorList.empty());
    content->InsertOperator(content->OperatorList.end(), ParseOne("0 0 10 10 re"));
    const std::string path = SaveCopy();
    EXPECT_TRUE(QpdfChecks(path));
    const std::string number = ContentsNumber(path, 5);
    // /Length in the object's text shows that the number leads to a stream, not just to some
    // dictionary.
    EXPECT_NE(std::string::npos, Qpdf("--show-object=" + number + " " + path).find("/Length")) << number;
    EXPECT_EQ("0 0 10 10 re", Compact(Qpdf("--show-object=" + number + " --filtered-stream-data " + path)));
}

TEST_F(ContentTest, AnUnchangedContentWritesNothingButLosesItsHistory)
{
    // SetUp opened the document without asking for undo steps, so it is opened again with 3;
    // otherwise there would be no history for Save to drop.
    m_Doc.reset();
    m_Doc = OpenBytes(ThreePages(), 3);
    const Content::Ptr content = PageContent(0);
    EXPECT_EQ(1u, content->TakeSnapshot());
    content->Save();
    EXPECT_EQ(0u, content->GetUndoSteps());
    EXPECT_FALSE(m_Doc->IsModified());
}

TEST_F(ContentTest, AnAbandonedContentIsNeverWritten)
{
    const Content::Ptr content = PageContent(2);
    // This was the page's only operator. Had the content been written, stream 12 would come out
    // empty instead of still holding "/Fm0 Do".
    content->EraseOperator(content->OperatorList.begin());
    content->Abandon();
    content->Save();
    // Abandoning does not undo the edit: the content still reports it after Save, which has
    // written nothing.
    EXPECT_TRUE(content->IsModified());
    const std::string path = SaveCopy();
    EXPECT_EQ("/Fm0 Do", Compact(Qpdf("--show-object=12 --filtered-stream-data " + path)));
}

TEST_F(ContentTest, AFormContentIsWrittenIntoTheFormStreamWithoutDate)
{
    const Content::Ptr content = TheCore().GetContent(Form());
    EXPECT_EQ("0 0 m 10 10 l S", Text(content->OperatorList));
    // S is removed first, so that the insertion at the end puts f in its place, right after l.
    content->EraseOperator(std::prev(content->OperatorList.end()));
    content->InsertOperator(content->OperatorList.end(), ParseOne("f"));
    const std::string path = SaveCopy();
    EXPECT_TRUE(QpdfChecks(path));
    // Unlike the page whose array was replaced, the form keeps its object number 20 and its other
    // entries such as /BBox; only the data changes.
    EXPECT_EQ("0 0 m 10 10 l f", Compact(Qpdf("--show-object=20 --filtered-stream-data " + path)));
    const std::string form = Qpdf("--show-object=20 " + path);
    EXPECT_EQ(std::string::npos, form.find("LastModified")) << form;
    EXPECT_NE(std::string::npos, form.find("/BBox")) << form;
}

TEST_F(ContentTest, AnEditedInlineImageIsNeverEncodedLossily)
{
    const Content::Ptr content = PageContent(1);
    ADP::Content::Operator_BI_ID_EI* image = new ADP::Content::Operator_BI_ID_EI();
    image->Width = 16;
    image->Height = 16;
    image->BitsPerComponent = 8;
    image->ColorSpaceName = "RGB";
    // 16 x 16 pixels of three 8-bit components need 768 bytes. Each byte is the one before plus 7,
    // modulo 256, so the raw samples can never spell "DCT" by chance and trip the check for the
    // JPEG filter below.
    for (int i = 0; i < 16 * 16 * 3; ++i)
        image->Data += static_cast<char>(i * 7);
    content->InsertOperator(content->OperatorList.end(), image);
    const std::string path = SaveCopy();
    const std::string page = Qpdf("--show-object=" + ContentsNumber(path, 5) + " --filtered-stream-data " + path);
    EXPECT_NE(std::string::npos, page.find("BI")) << page;
    EXPECT_EQ(std::string::npos, page.find("DCT")) << page;
}

TEST_F(ContentTest, TJAdjustmentsNotChangedAreWrittenAsReadOnEveryRoundTrip)
{
    // Page 1 gets text whose adjustments do not survive a conversion to text
    // space and back; each round edits the content elsewhere and saves.
    const std::string tj = "[(A) 4390181 (B) -33.3333333333 (C) .5] TJ";
    Content::Ptr content = PageContent(0);
    content->InsertOperator(std::next(content->OperatorList.begin()), ParseOne(tj));
    std::string path = SaveCopy();
    // Each round checks the file saved before it, then reopens that file and wraps the content in
    // one more q and Q. The TJ itself is never edited, so its numbers must keep their spelling: .5
    // must not become 0.5, nor may -33.3333333333 lose digits.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(QpdfChecks(path));
        const std::string data = Qpdf("--show-object=" + ContentsNumber(path, 3) + " --filtered-stream-data " + path);
        EXPECT_NE(std::string::npos, data.find("[ (A) 4390181 (B) -33.3333333333 (C) .5 ] TJ")) << data;
        content.reset();
        m_Doc.reset();
        // The bytes are read into memory and opened under another name, because the SaveCopy at
        // the end of the round writes out.pdf again.
        m_Doc = OpenBytes(ReadFile(path), 0, "round.pdf");
        content = PageContent(0);
        content->InsertOperator(content->OperatorList.begin(), ParseOne("q"));
        content->InsertOperator(content->OperatorList.end(), ParseOne("Q"));
        path = SaveCopy();
    }
}

// Odd spellings, comments between and inside operators, operators without
// white space between them, a Tj, a number the reader mends ("4-") and one
// after broken syntax (the lone ">").
const char kSpelledContent[] = "%head\nq  1 0 0 %in\n 1 .5 -0 cm\n0.50   g\n"
                               "BT /F1 12 Tf 10 20 Td(A)Tj ET 4- w 2 > J\nQ";

TEST_F(ContentTest, OperatorsNoEditTouchedAreWrittenAsTheBytesTheyWereRead)
{
    // Operators: q cm g BT Tf Td TJ ET w J Q.
    const struct {
        // Edit selects the branch taken below, and Saved is the exact stream expected, white space
        // and comments included. The mended operators appear in every row as "4 w 2 J ", since
        // their original bytes are not valid to copy.
        const char* Edit;
        const char* Saved;
    } cases[] = {
        {"none", "%head\nq  1 0 0 %in\n 1 .5 -0 cm\n0.50   g\nBT /F1 12 Tf 10 20 Td(A)Tj ET 4 w 2 J \nQ"},
        {"replace g", "%head\nq  1 0 0 %in\n 1 .5 -0 cm 1 0 0 rg \nBT /F1 12 Tf 10 20 Td(A)Tj ET 4 w 2 J \nQ"},
        {"insert before TJ", "%head\nq  1 0 0 %in\n 1 .5 -0 cm\n0.50   g\nBT /F1 12 Tf 10 20 Td 3 Tr (A)Tj ET 4 w 2 J \nQ"},
        {"erase Td", "%head\nq  1 0 0 %in\n 1 .5 -0 cm\n0.50   g\nBT /F1 12 Tf (A)Tj ET 4 w 2 J \nQ"},
        {"change Tf in place", "%head\nq  1 0 0 %in\n 1 .5 -0 cm\n0.50   g\nBT /F1 14 Tf  10 20 Td(A)Tj ET 4 w 2 J \nQ"},
        {"change cm, undone", "%head\nq  1 0 0 %in\n 1 .5 -0 cm\n0.50   g\nBT /F1 12 Tf 10 20 Td(A)Tj ET 4 w 2 J \nQ"},
        // The page's stream holds the first save's text when the second is made.
        {"replace g, save, erase Td", "%head\nq  1 0 0 %in\n 1 .5 -0 cm 1 0 0 rg \nBT /F1 12 Tf (A)Tj ET 4 w 2 J \nQ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Edit);
        m_Doc.reset();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 10 0 R >>")
            .Stream(10, "", kSpelledContent)
            .XRef("/Size 11 /Root 1 0 R");
        // The undo case needs history, so the document is opened with 3 undo steps.
        m_Doc = OpenBytes(pdf.Text(), 3);
        const Content::Ptr content = PageContent(0);
        ADP::Content::Operators& list = content->OperatorList;
        ASSERT_EQ(11u, list.size());
        // Positions are looked up afresh on each call and count from 0: g is 2, Tf 4, Td 5, TJ 6
        // and w 8. Inserting or erasing shifts those that follow.
        const auto at = [&](std::size_t index) { return std::next(list.begin(), static_cast<long>(index)); };
        // The mended operators alone make a save write something.
        content->BackupOperator(at(8), Content::ContentOperation::Replace);
        const std::string edit = c.Edit;
        if (edit == "replace g") {
            content->ReplaceOperator(at(2), ParseOne("1 0 0 rg"));
        } else if (edit == "insert before TJ") {
            content->InsertOperator(at(6), ParseOne("3 Tr"));
        } else if (edit == "erase Td") {
            content->EraseOperator(at(5));
        } else if (edit == "change Tf in place") {
            // The backup must come before the change: the assignment below goes straight to the
            // operator, without passing through the content.
            content->BackupOperator(at(4), Content::ContentOperation::Replace);
            static_cast<ADP::Content::Operator_Tf&>(**at(4)).FontSize = 14;
        } else if (edit == "replace g, save, erase Td") {
            // A replacement leaves the number of operators as it was, so position 5 is still Td
            // when it is erased after the first save.
            content->ReplaceOperator(at(2), ParseOne("1 0 0 rg"));
            m_Doc->SaveTo(FileStream(FilePath("first.pdf"), true), nullptr);
            content->EraseOperator(at(5));
        } else if (edit == "change cm, undone") {
            // The snapshot is the state Undo returns to, so it is taken before the change. The
            // matrix reads 1 0 0 1 .5 -0, so e goes from .5 to 7 and back, and the operator is
            // again written as its original bytes, inner comment included.
            content->TakeSnapshot();
            content->BackupOperator(at(1), Content::ContentOperation::Replace);
            static_cast<ADP::Content::Operator_cm&>(**at(1)).Matrix.e = 7;
            content->Undo(false);
        }
        const std::string path = SaveCopy();
        EXPECT_TRUE(QpdfChecks(path));
        const std::string data = Qpdf("--show-object=10 --filtered-stream-data " + path);
        EXPECT_EQ(c.Saved, data);
        // Read back, the saved content is the list as edited.
        ADP::Content::Operators again;
        ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(data), 7, false, again);
        EXPECT_EQ(Text(list), Text(again));
    }
}

TEST_F(ContentTest, CalcCTMCacheFollowsQAndCm)
{
    const Content::Ptr content = PageContent(1);
    ADP::Content::Operators& list = content->OperatorList;
    // The first Q takes back the scaling, and the second, which has no q to match, must leave the
    // matrix alone. If the scaling survived, the last cm would give a translation of 20 and 40 and
    // a scale of 2 instead of 10, 20 and 1.
    for (const char* text : {"q", "2 0 0 2 0 0 cm", "Q", "Q", "1 0 0 1 10 20 cm"})
        content->InsertOperator(list.end(), ParseOne(text));
    const auto show = content->InsertOperator(list.end(), ParseOne("[(a)] TJ"));
    // No call to CalcCTMCache comes before this: inserting the operator is enough to give it its
    // matrix.
    const auto& ctm = dynamic_cast<ADP::Content::DrawingOperator&>(**show).CTM;
    EXPECT_DOUBLE_EQ(10, ctm.tx);
    EXPECT_DOUBLE_EQ(20, ctm.ty);
    EXPECT_DOUBLE_EQ(1, ctm.sx);
    EXPECT_DOUBLE_EQ(1, ctm.sy);
    // end() names no operator to calculate for, and is refused with an error.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { content->CalcCTMCache(list.end()); }));
}

TEST_F(ContentTest, OptimizeOnLoadRemovesTextStateThatNoTextFollows)
{
    // In the first row Td goes because ET follows with no more text, while Tf stays for the TJ
    // after it. In the third row Tf stands outside any text object and is kept.
    const struct {
        const char* Before;
        const char* After;
    } cases[] = {
        {"BT /F1 12 Tf [ (a) ] TJ 1 0 Td ET", "BT /F1 12 Tf [ (a) ] TJ ET"},
        {"BT /F1 12 Tf ET", "BT ET"},
        {"/F1 12 Tf", "/F1 12 Tf"},
        {"q /F1 12 Tf q /F1 9 Tf Q [ (a) ] TJ Q", "q q Q [ (a) ] TJ Q"},
    };
    for (const auto& c : cases) {
        const Content::Ptr content = PageContent(1);
        ADP::Content::Operators& list = content->OperatorList;
        // The operators are put into the list directly, not through InsertOperator, so this test
        // deletes them itself at the end of the round.
        for (ADP::Content::Operator* op : Parse(c.Before))
            list.push_back(op);
        // The result is false even for the rows where operators were removed.
        EXPECT_FALSE(content->OptimizeOnLoad());
        EXPECT_EQ(c.After, Text(list)) << c.Before;
        for (ADP::Content::Operator* op : list)
            delete op;
        // The deleted pointers must not stay in the content's list, and the next row needs to
        // start from an empty one.
        list.clear();
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
