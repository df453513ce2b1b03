// The document: created with one page or opened, and saved in place or into
// a new target, checked with qpdf.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "CEL/Progress.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Follows documents from creation or opening through edits and saves, and lets qpdf judge the
// files written. Small helpers run qpdf and cut object numbers, objects or the information
// dictionary out of its output, which the tests compare with the source file or search for
// expected entries. In memory, the tests watch the modified state, /ModDate and the number of undo
// steps, as these show whether a save really took place. SaveTo moves a document to its new file,
// so a later Save writes there.
std::string Data(const std::string& name) { return std::string(QVT_TEST_DATA_DIR) + "/" + name; }

// Object numbers of a file as qpdf lists them.
std::vector<std::string> ObjectNumbers(const std::string& path)
{
    std::vector<std::string> numbers;
    // A line of the table such as "13/0: ..." gives "13". Lines without a slash are not entries
    // and are left out.
    std::istringstream lines(Qpdf("--show-xref " + path));
    std::string line;
    while (std::getline(lines, line))
        if (line.find('/') != std::string::npos)
            numbers.push_back(line.substr(0, line.find('/')));
    return numbers;
}

// An object as qpdf shows it, with its raw stream data.
std::string Shown(const std::string& path, const std::string& number)
{
    return Qpdf("--show-object=" + number + " " + path) + Qpdf("--show-object=" + number + " --raw-stream-data " + path);
}

// The information dictionary of a file as qpdf shows it.
std::string InfoOf(const std::string& path)
{
    const std::string trailer = Qpdf("--show-object=trailer " + path);
    const std::size_t at = trailer.find("/Info ");
    if (at == std::string::npos)
        return "no /Info: " + trailer;
    // "/Info " has six characters, so the number starts at `at` + 6 and ends at the next blank:
    // "/Info 1 0 R" gives "1". If the key is missing, the text returned above holds the trailer,
    // which then shows in the failure message.
    return Qpdf("--show-object=" + trailer.substr(at + 6, trailer.find(' ', at + 6) - at - 6) + " " + path);
}

// Records the ranges shown; asks to cancel once a range of `cancelAt`
// steps was shown.
class PagesMonitor : public CEL::ProgressMonitor {
public:
    explicit PagesMonitor(long long cancelAt) : m_CancelAt(cancelAt) {}
    bool Show(long long& first, long long& last) override
    {
        // Stays set once the range was seen, even when other ranges follow. Show itself returns
        // true, so the cancel request comes from Abort alone.
        m_Seen = m_Seen || (first == 0 && last == m_CancelAt);
        return true;
    }
    void SetProgress(long long) override {}
    void Hide() override {}
    bool Abort() override { return m_Seen; }

private:
    const long long m_CancelAt;
    bool m_Seen = false;
};

class DocumentTest : public DalTest {};

TEST_F(DocumentTest, ANewDocumentHasOneEmptyLetterPage)
{
    Document::Ptr doc = NewDocument();
    // Nothing has been changed yet, but a new document is stored nowhere and so counts as
    // modified.
    EXPECT_TRUE(doc->IsModified());
    // Only a reference into the document, so `doc` must stay alive while `core` and `page` are
    // used.
    Core& core = *doc->GetCore();
    ASSERT_EQ(1u, core.PageList().size());
    Core::PageHandle page = core.PageList()[0];
    ADP::Memory::SwapablePtr<ADP::Rectangle> box = page->MediaBox;
    EXPECT_EQ(612, box->m_UpperRightX.GetAsDouble());
    EXPECT_EQ(792, box->m_UpperRightY.GetAsDouble());
    ADP::Memory::SwapablePtr<ADP::Stream> contents = page->Contents;
    // A stream has to be an object of its own in PDF, while the empty resources can stay inside
    // the page dictionary.
    EXPECT_TRUE(contents.IsIndirect());
    EXPECT_TRUE(contents->m_Data.Get().empty());
    EXPECT_TRUE(page->Resources.IsDirect());
    ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode> root = core.Catalog->Pages;
    EXPECT_EQ(1u, root->Count);
    ASSERT_EQ(1u, root->Kids.size());
    // The page list and the page tree must lead to the same object, not to two equal pages.
    EXPECT_EQ(page.GetRef(), root->Kids[0].ObjectB.GetRef());

    doc->SetCreator(u"The creator");
    const std::string path = FilePath("new.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ("1\n", Qpdf("--show-npages " + path));
    EXPECT_NE(std::string::npos, InfoOf(path).find("/Creator (The creator)")) << InfoOf(path);
    EXPECT_NE(std::string::npos, Qpdf("--show-object=" + std::to_string(page.GetObjID().objNo) + " " + path)
                                     .find("/MediaBox [ 0 0 612 792 ]"));
    // The document continues on its new file.
    doc->SetTitle(u"Second");
    // Works without a target only because SaveTo gave the document a file. Save on a document that
    // never had one fails, as the next test shows.
    doc->Save(nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_NE(std::string::npos, InfoOf(path).find("/Title (Second)")) << InfoOf(path);
}

// Saves that cannot happen fail before /ModDate is set and before the
// snapshots go.
TEST_F(DocumentTest, ASaveThatCannotHappenChangesNothing)
{
    Document::Ptr created = NewDocument(3);
    // The snapshot is the witness: a successful save drops the undo steps, so a count of 1 after
    // the failures shows that none of them got that far.
    created->TakeSnapshot();
    EXPECT_EQ(Code(ERR_NOT_INITIALIZED), LastCode([&] { created->Save(nullptr); }));
    WriteFile(FilePath("full.pdf"), "x");
    // The targets are no stream at all and two streams on a file that already has content. All are
    // refused before anything is written.
    for (const IO::Stream::Ptr& target : {IO::Stream::Ptr(), FileStream(FilePath("full.pdf")),
                                          FileStream(FilePath("full.pdf"), false, true)})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { created->SaveTo(target, nullptr); }));
    EXPECT_EQ(1u, created->GetUndoSteps());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { created->GetModDate(); }));

    Document::Ptr readOnly = OpenBytes(ReadFile(Data("pypdf-google-doc.pdf")), 3, "ro.pdf", true);
    readOnly->TakeSnapshot();
    // Gives the document a change to save, so the error comes from the read-only file and not from
    // having nothing to do.
    readOnly->SetTitle(u"x");
    EXPECT_EQ(Code(ERR_FILE_READ_ONLY), LastCode([&] { readOnly->Save(nullptr); }));
    EXPECT_EQ(1u, readOnly->GetUndoSteps());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { readOnly->GetModDate(); }));
}

TEST_F(DocumentTest, ModDateIsSetOnlyWhenTheDocumentChanged)
{
    Document::Ptr doc = OpenBytes(ReadFile(Data("pypdf-google-doc.pdf")), 2);
    doc->TakeSnapshot();
    // Saving without a change sets no /ModDate but still drops the snapshots.
    doc->Save(nullptr);
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->GetModDate(); }));
    EXPECT_EQ(0u, doc->GetUndoSteps());
    doc->SetSubject(u"s");
    const Date before = Date::GetCurrent();
    doc->Save(nullptr);
    const Date saved = doc->GetModDate();
    // Not compared for equality, since the year may turn between the two readings of the clock.
    EXPECT_GE(saved.m_Year, before.m_Year);
    EXPECT_EQ(before.m_OffsetHours, saved.m_OffsetHours);
    EXPECT_FALSE(doc->IsModified());
    // Saved again unchanged, the file stays as it is, /ModDate with it, in
    // the same second as in another.
    const std::string file = ReadFile(FilePath("in.pdf"));
    // With nothing changed, not even an empty update may be appended, so the file is compared byte
    // by byte.
    doc->Save(nullptr);
    EXPECT_TRUE(saved == doc->GetModDate());
    EXPECT_TRUE(file == ReadFile(FilePath("in.pdf")));
    EXPECT_TRUE(QpdfChecks(FilePath("in.pdf")));
}

// A corpus file edited in its content and its information shows exactly
// these edits, saved in place and into a new file.
TEST_F(DocumentTest, AnEditedFileKeepsEveryOtherObject)
{
    const std::string original = Data("pypdf-google-doc.pdf");
    for (bool inPlace : {true, false}) {
        // For the new file the source is opened read-only, which shows that SaveTo does not need
        // to write to it.
        Document::Ptr doc = OpenBytes(ReadFile(original), 0, "edit.pdf", !inPlace);
        Core& core = *doc->GetCore();
        const Core::PageHandle page = core.PageList().at(0);
        const Content::Ptr content = core.GetContent(page);
        // Both operators go to the end of the list, so their order in the file is the order of
        // these two calls.
        content->InsertOperator(content->OperatorList.end(), ParseOne("0 0 m"));
        content->InsertOperator(content->OperatorList.end(), ParseOne("n"));
        doc->SetTitle(u"Edited");
        std::string path = FilePath("edit.pdf");
        if (inPlace) {
            doc->Save(nullptr);
        } else {
            path = FilePath("copy.pdf");
            doc->SaveTo(FileStream(path, true), nullptr);
        }
        // Let go of the document before qpdf reads the file, so that no open stream stands between
        // the two.
        doc.reset();
        SCOPED_TRACE(inPlace ? "in place" : "into a new file");
        EXPECT_TRUE(QpdfChecks(path));
        // The information dictionary, the page and its content stream: the title and /ModDate go
        // into the first, /LastModified into the second and the two operators into the third.
        const std::set<std::string> edited = {"1", "2", "13"};
        const std::vector<std::string> before = ObjectNumbers(original);
        // The same numbers in the same order, so the edit neither added nor lost an object. After
        // that, each object outside `edited` must match in dictionary and raw stream.
        EXPECT_EQ(before, ObjectNumbers(path));
        for (const std::string& number : before) {
            if (!edited.count(number)) {
                EXPECT_EQ(Shown(original, number), Shown(path, number)) << number;
            }
        }
        const std::string info = Qpdf("--show-object=1 " + path);
        EXPECT_NE(std::string::npos, info.find("/Title (Edited)")) << info;
        EXPECT_NE(std::string::npos, info.find("/ModDate (D:")) << info;
        EXPECT_NE(std::string::npos, Qpdf("--show-object=2 " + path).find("/LastModified (D:"));
        const std::string drawn = Compact(Qpdf("--show-object=13 --filtered-stream-data " + path));
        // The text "0 0 m n" is seven characters long, so the tail of the compacted content is
        // compared with exactly what was inserted.
        EXPECT_EQ("0 0 m n", drawn.substr(drawn.size() - 7));
    }
}

// A file whose trailer names no information dictionary still saves after an
// edit, with a new one.
TEST_F(DocumentTest, AFileWithoutInformationSavesAfterAnEdit)
{
    Document::Ptr doc = OpenBytes(ReadFile(Data("qpdf-page-labels-and-outlines.pdf")));
    // Reading a title where there is no information dictionary gives an empty string, whereas a
    // missing /ModDate is reported as an error.
    EXPECT_EQ(u"", doc->GetTitle());
    doc->SetTitle(u"Now with information");
    doc->Save(nullptr);
    doc.reset();
    const std::string path = FilePath("in.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    const std::string info = InfoOf(path);
    EXPECT_NE(std::string::npos, info.find("/Title (Now with information)")) << info;
    EXPECT_NE(std::string::npos, info.find("/ModDate (D:")) << info;
    EXPECT_EQ("30\n", Qpdf("--show-npages " + path));
}

// Opening decrypts with the security handler given, and a cancel request
// while the pages are collected fails the open.
TEST_F(DocumentTest, OpeningTakesASecurityHandlerAndAMonitor)
{
    const std::string encrypted = FilePath("encrypted.pdf");
    WriteFile(encrypted, ReadFile(Data("qpdf-enc-R3-rc4-128.pdf")));
    // The page count to expect is taken from qpdf with the same password, so it does not have to
    // be written down here.
    const std::string pages = Qpdf("--password=view --show-npages " + encrypted);
    Document::Ptr doc(new Document(FileStream(encrypted), boost::make_shared<COS::StandardSecurityHandler>("view"),
                                   DocumentOptions(), nullptr));
    EXPECT_EQ(pages, std::to_string(doc->GetCore()->PageList().size()) + "\n");
    doc->SetTitle(u"Decrypted");
    const std::string copy = FilePath("copy.pdf");
    doc->SaveTo(FileStream(copy, true), nullptr);
    doc.reset();
    // The copy can be read with the same password, and the new title is found in it as plain text.
    EXPECT_NE(std::string::npos, Qpdf("--password=view --json " + copy).find("Decrypted"));

    const std::string many = FilePath("many.pdf");
    {
        PdfText pdf;
        std::string kids;
        // The pages are objects 10 to 29, hence /Size 30 below.
        for (int i = 0; i < 20; ++i)
            kids += std::to_string(10 + i) + " 0 R ";
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count 20 >>");
        for (int i = 0; i < 20; ++i)
            pdf.Obj(10 + i, "<< /Type /Page /Parent 2 0 R >>");
        pdf.XRef("/Size 30 /Root 1 0 R");
        WriteFile(many, pdf.Text());
    }
    // Matches the range of 20 steps shown for the 20 pages, so the request comes while the pages
    // are collected.
    PagesMonitor cancelling(20);
    EXPECT_EQ("CEL::aborted", LastCode([&] {
                  Document(FileStream(many), COS::SecurityHandler::Ptr(), DocumentOptions(), &cancelling);
              }));
    // No range of pages ends at -1, so this monitor does not ask to cancel. The same file then
    // opens completely, which shows that the failure above came from the request and not from the
    // file.
    PagesMonitor patient(-1);
    Document opened(FileStream(many), COS::SecurityHandler::Ptr(), DocumentOptions(), &patient);
    EXPECT_EQ(20u, opened.GetCore()->PageList().size());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
