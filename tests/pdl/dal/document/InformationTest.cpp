// Document information and XMP metadata through the document.
#include <gtest/gtest.h>

#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// The tests build one-page PDFs in memory, read and change the document information and XMP
// metadata through the document, and then look at the result from outside. Open places the
// information dictionary in object 4 and SavedInfo reads object 4 back from in.pdf, so the two
// helpers must agree on that number. Several tests check the document in memory first and then the
// saved bytes, either as qpdf prints them or after reopening. The modified flag is checked as
// well, since texts and metadata follow different rules for what counts as a change.
typedef ADP::Dictionary_DocumentInformation::Trapped Trapped;

class InformationTest : public DalTest {
protected:
    // A one-page file with the given information dictionary (object 4), and
    // with a metadata stream 5 of the given entries when there are some.
    Document::Ptr Open(const std::string& info, const std::string& metadataEntries = "")
    {
        PdfText pdf;
        // The /Metadata reference is written under the same condition as stream 5 below, so the
        // catalog does not point to an object that is absent.
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R " + std::string(metadataEntries.empty() ? "" : "/Metadata 5 0 R") +
                       " >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] >>")
            .Obj(4, info);
        if (!metadataEntries.empty())
            pdf.Stream(5, metadataEntries, "<x/>");
        // /Size is one more than the highest object number used, 5, and stays 6 when stream 5 is
        // left out.
        pdf.XRef("/Size 6 /Root 1 0 R /Info 4 0 R");
        return OpenBytes(pdf.Text(), 3);
    }
    std::string SavedInfo(Document& doc)
    {
        // The save must come first, because qpdf reads the file on disk and would otherwise show
        // the dictionary as it was before the setters ran.
        doc.Save(nullptr);
        return Qpdf("--show-object=4 " + FilePath("in.pdf"));
    }
};

TEST_F(InformationTest, TextsAreReadWrittenAndCleared)
{
    Document::Ptr doc = Open("<< /Author (Ann) /Company (Acme) /Trapped /Unknown >>");
    // An absent /Title reads as an empty text and not as an error.
    EXPECT_EQ(u"", doc->GetTitle());
    EXPECT_EQ(u"Ann", doc->GetAuthor());
    doc->SetTitle(u"Report");
    doc->SetKeywords(u"a, b");
    // Setting an empty text removes the entry. The saved dictionary must then have no /Author at
    // all, not an empty string.
    doc->SetAuthor(u"");
    EXPECT_EQ(u"Report", doc->GetTitle());
    const std::string info = SavedInfo(*doc);
    EXPECT_NE(std::string::npos, info.find("/Title (Report)")) << info;
    EXPECT_NE(std::string::npos, info.find("/Keywords (a, b)")) << info;
    EXPECT_EQ(std::string::npos, info.find("/Author")) << info;
    // Entries the dictionary does not model are kept.
    EXPECT_NE(std::string::npos, info.find("/Company (Acme)")) << info;
    EXPECT_NE(std::string::npos, info.find("/Trapped /Unknown")) << info;
    EXPECT_EQ(Trapped::Unknown, doc->GetTrapped());
}

TEST_F(InformationTest, TextsOutsidePdfDocEncodingAreWrittenAsUtf16)
{
    Document::Ptr doc = Open("<< >>");
    // The first character lies outside PDFDocEncoding, and the second lies above U+FFFF, so UTF-16
    // needs a surrogate pair for it.
    const std::u16string wide = u"\u6587 \U0001F600";
    doc->SetSubject(wide);
    doc->SetCreator(u"caf\u00e9");
    const std::string info = SavedInfo(*doc);
    EXPECT_NE(std::string::npos, info.find("/Subject <feff")) << info;
    // The é of the creator exists in PDFDocEncoding, so that text needs no UTF-16 form and no feff
    // byte order mark.
    EXPECT_EQ(std::string::npos, info.find("/Creator <feff")) << info;
    // The document is dropped before its file is read back, so the values below come from the
    // saved bytes and not from memory.
    doc.reset();
    doc = OpenBytes(ReadFile(FilePath("in.pdf")), 0, "again.pdf");
    EXPECT_EQ(wide, doc->GetSubject());
    EXPECT_EQ(u"caf\u00e9", doc->GetCreator());
}

TEST_F(InformationTest, WritingTheSameTextStillCountsAsAChange)
{
    Document::Ptr doc = Open("<< /Author (Ann) >>");
    EXPECT_FALSE(doc->IsModified());
    doc->TakeSnapshot();
    // The setter does not compare with the old value: after the snapshot, writing Ann over Ann
    // gives one undo step. SetMetadata behaves differently and ignores an equal packet.
    doc->SetAuthor(u"Ann");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(1u, doc->GetUndoSteps());
}

TEST_F(InformationTest, DatesAndTrappedState)
{
    // Just the names /True and /False set a trapped state; the boolean true and the string (True)
    // both read as Unknown. A date in another notation, such as 2024-01-02, is reported as not
    // found.
    const struct {
        const char* Info;
        Trapped Expected;
        bool HasCreation;
    } cases[] = {
        {"<< /Trapped /True /CreationDate (D:20240102030405+01'30') >>", Trapped::True, true},
        {"<< /Trapped /False /CreationDate (2024-01-02) >>", Trapped::False, false},
        {"<< /Trapped true >>", Trapped::Unknown, false},
        {"<< /Trapped (True) >>", Trapped::Unknown, false},
    };
    for (const auto& c : cases) {
        Document::Ptr doc = Open(c.Info);
        EXPECT_EQ(c.Expected, doc->GetTrapped()) << c.Info;
        // None of the cases has a /ModDate, so this error is expected in all of them.
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->GetModDate(); })) << c.Info;
        if (!c.HasCreation) {
            EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->GetCreationDate(); })) << c.Info;
            continue;
        }
        // D:20240102030405+01'30' splits into 2024-01-02, 03:04:05 and an offset of one hour and
        // thirty minutes. Hours and minutes of the offset are kept in separate fields.
        const Date date = doc->GetCreationDate();
        EXPECT_EQ(2024, date.m_Year);
        EXPECT_EQ(5, date.m_Second);
        EXPECT_EQ(1, date.m_OffsetHours);
        EXPECT_EQ(30, date.m_OffsetMinutes);
    }
}

TEST_F(InformationTest, MetadataIsCreatedReplacedAndRemoved)
{
    Document::Ptr doc = Open("<< >>");
    // The old content shows that GetMetadata empties its output when the document has no metadata.
    std::string xmp = "stale";
    doc->GetMetadata(xmp);
    EXPECT_EQ("", xmp);
    // Removing metadata that does not exist is no change.
    doc->SetMetadata("");
    EXPECT_FALSE(doc->IsModified());

    const std::string packet = "<?xpacket begin?><x:xmpmeta/>";
    doc->SetMetadata(packet);
    doc->GetMetadata(xmp);
    EXPECT_EQ(packet, xmp);
    doc->Save(nullptr);
    const std::string path = FilePath("in.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    const std::string catalog = Qpdf("--show-object=1 " + path);
    const std::size_t at = catalog.find("/Metadata ");
    ASSERT_NE(std::string::npos, at) << catalog;
    // "/Metadata " is 10 characters long, so the object number starts at + 10 and runs to the next
    // space: "/Metadata 7 0 R" gives "7". The number is looked up because the stream is a new
    // object.
    const std::string number = catalog.substr(at + 10, catalog.find(' ', at + 10) - at - 10);
    const std::string stream = Qpdf("--show-object=" + number + " " + path);
    EXPECT_NE(std::string::npos, stream.find("/Subtype /XML")) << stream;
    EXPECT_NE(std::string::npos, stream.find("/Type /Metadata")) << stream;
    // qpdf decodes the stream filters here, so the comparison holds whether or not the stream was
    // saved compressed.
    EXPECT_EQ(packet, Qpdf("--show-object=" + number + " --filtered-stream-data " + path));

    doc->TakeSnapshot();
    // An equal packet leaves the document unmodified, even right after a snapshot.
    doc->SetMetadata(packet);
    EXPECT_FALSE(doc->IsModified());
    doc->SetMetadata("");
    doc->GetMetadata(xmp);
    EXPECT_EQ("", xmp);
    doc->Save(nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=1 " + path).find("/Metadata"));
}

TEST_F(InformationTest, ADamagedMetadataStreamFailsAndChangesNothing)
{
    // The stream has a /Type but lacks the /Subtype /XML that a newly created metadata stream
    // carries.
    Document::Ptr doc = Open("<< >>", "/Type /Metadata");
    std::string xmp;
    EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED), LastCode([&] { doc->GetMetadata(xmp); }));
    // Writing fails with the same code as reading, so a damaged stream is not silently replaced.
    EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED), LastCode([&] { doc->SetMetadata("<y/>"); }));
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
