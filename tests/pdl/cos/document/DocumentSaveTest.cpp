// Finishing saves, checked with independent readers: new files with object
// streams, incremental updates of classic and cross-reference-stream files,
// unchanged saves, the header of a file with leading bytes, and encrypted
// output and updates opened again with the same passwords.
#include "pdl/cos/SaveTestSupport.h"

#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/io/File.h"
#include "pdl/io/FileSystem.h"
#include "support/QpdfCheck.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// Lets a test build or open a document over m_Bytes, save it, and give the resulting bytes to qpdf
// and, where installed, mutool. The library's own reader is thus not the only judge of its writer.
class SaveTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (!HaveQpdf())
            GTEST_SKIP() << "qpdf is not installed";
    }
    // A peer's check of the bytes, with its output on failure.
    static void ExpectClean(const std::string& bytes, const std::string& password = std::string())
    {
        std::string output;
        EXPECT_EQ(0, PeerReaders(bytes).QpdfCheck(&output, password)) << output;
    }

    // The file under test. The document writes into the string this points to, so it holds the
    // saved file after Finalize; a new string is set for each new document.
    Bytes m_Bytes;
};

TEST_F(SaveTest, ANewDocumentIsACleanFileWithObjectStreams)
{
    m_Bytes.reset(new std::string());
    boost::shared_ptr<Document> doc = NewDocument(m_Bytes, Format(7, true, true));
    const OnePage ids = WriteOnePage(*doc);
    ASSERT_TRUE(doc->Finalize(nullptr));

    EXPECT_EQ(std::string("%PDF-1.7\r\n%\xE2\xE3\xCF\xD3\r\n", 17), m_Bytes->substr(0, 17));
    ExpectClean(*m_Bytes);
    PeerReaders peer(*m_Bytes);
    std::string xref;
    PeerReaders::Run("qpdf --show-xref '" + peer.Path() + "'", &xref);
    // Checks that objects really went into object streams; a file that wrote them all directly
    // would pass the clean check too.
    EXPECT_NE(std::string::npos, xref.find(std::to_string(ids.pages.objNo) + "/0: compressed")) << xref;
    EXPECT_NE(std::string::npos, xref.find("2/0: compressed")) << "the default information dictionary";
    EXPECT_NE(std::string::npos, peer.QpdfObject("trailer").find("/Type /XRef"));
    EXPECT_EQ("0 0 m 200 200 l S", peer.QpdfObject(std::to_string(ids.contents.objNo), true));
    // The test never wrote object 2, so the save itself must have filled in the default
    // dictionary.
    EXPECT_EQ("<< /Producer (" + GetLibraryNameVersionString() + ") >>", peer.QpdfObject("2"));
    if (HaveMutool()) {
        std::string content;
        EXPECT_EQ(0, peer.MutoolShow(std::to_string(ids.contents.objNo), &content, "", true));
        EXPECT_EQ("0 0 m 200 200 l S", content);
    }
}

TEST_F(SaveTest, ASaveWithoutCatalogOrOnAReadOnlyFileIsRefused)
{
    m_Bytes.reset(new std::string());
    boost::shared_ptr<Document> doc = NewDocument(m_Bytes, Format(7, true, true));
    // The header is written when the document is created, so the refused save is compared with
    // this state and not with an empty file.
    const std::string header = *m_Bytes;
    // No page tree or catalog was written, and a trailer without /Root would make a file that no
    // reader opens. The refusal must come before a byte is added.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { doc->Finalize(nullptr); }));
    EXPECT_EQ(header, *m_Bytes);

    // A read-only stream: but only when there is something to save.
    boost::shared_ptr<Document> readOnly = OpenBytes(SimpleDocument().Text());
    EXPECT_FALSE(readOnly->Finalize(nullptr));
    // Creating an object counts as a change, even with nothing written to it, so the next save has
    // work to do and runs into the read-only stream.
    readOnly->CreateIndirectObject();
    EXPECT_EQ(Code(ERR_FILE_READ_ONLY), LastCode([&] { readOnly->Finalize(nullptr); }));
}

// An opened classic file, changed and saved in place twice.
TEST_F(SaveTest, AnIncrementalUpdateKeepsTheFileAsItsPrefix)
{
    const std::string original = ReadFile(DataFile("pypdf-imagemagick-lzw.pdf"));
    ASSERT_FALSE(original.empty());
    m_Bytes.reset(new std::string(original));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes, SecurityHandler::Ptr(), 5);
    ASSERT_FALSE(doc->GetFormat().CRTStream);
    // Must be read before the save, which moves the last offset on to its own section. The new
    // trailer's /Prev has to name this older one.
    const std::int64_t previous = doc->GetCRT().GetLastOffset();

    const ObjectPtr catalog = doc->ReadIndirectObject(doc->GetCatalogObjID());
    const ObjectPtr pages = doc->ReadIndirectObject(catalog->dictionary.Get("Pages")->id);
    const ObjID page = pages->dictionary.Get("Kids")->array[0]->id;
    ObjectPtr changed = doc->ReadIndirectObject(page);
    changed->dictionary.Set("Rotate", ObjectPtr(new Object(90LL)));
    doc->TakeSnapshot();
    doc->WriteIndirectObject(page, *changed);
    ASSERT_TRUE(doc->Finalize(nullptr));
    // A snapshot was taken above, yet after the save there is no step left to undo or redo.
    EXPECT_EQ(0u, doc->GetUndoSteps());
    EXPECT_EQ(0u, doc->GetRedoSteps());

    // Earlier bytes stay as they were, because the old cross-reference section still points into
    // them and /Prev leads readers back to it.
    EXPECT_EQ(original, m_Bytes->substr(0, original.size()));
    EXPECT_EQ(previous, LastTrailerPrev(*m_Bytes));
    ExpectClean(*m_Bytes);
    EXPECT_NE(std::string::npos,
              PeerReaders(*m_Bytes).QpdfObject(std::to_string(page.objNo)).find("/Rotate 90"));

    // The next save points back at this one.
    const std::string first = *m_Bytes;
    // Now the offset of the section that the first save wrote, to which the second save's /Prev
    // must point. Going back to the original section instead would lose the first update.
    const std::int64_t firstSection = doc->GetCRT().GetLastOffset();
    const ObjID added = doc->CreateIndirectObject();
    doc->WriteIndirectObject(added, *Parse("(added)"));
    changed->dictionary.Set("Rotate", ObjectPtr(new Object(180LL)));
    doc->WriteIndirectObject(page, *changed);
    ASSERT_TRUE(doc->Finalize(nullptr));
    EXPECT_EQ(first, m_Bytes->substr(0, first.size()));
    EXPECT_EQ(firstSection, LastTrailerPrev(*m_Bytes));
    ExpectClean(*m_Bytes);
    PeerReaders peer(*m_Bytes);
    // Three versions of the page now stand in the file, and the newest section decides which one
    // counts.
    EXPECT_NE(std::string::npos, peer.QpdfObject(std::to_string(page.objNo)).find("/Rotate 180"));
    EXPECT_EQ("(added)", peer.QpdfObject(std::to_string(added.objNo)));
}

// The same on a variant qpdf makes with object streams and a cross-reference
// stream: the update is a cross-reference stream with /Prev.
TEST_F(SaveTest, AnIncrementalUpdateOfACrossReferenceStreamFile)
{
    PeerReaders source(ReadFile(DataFile("pypdf-imagemagick-lzw.pdf")), "source.pdf");
    const std::string variant = source.Path() + ".objstm.pdf";
    ASSERT_EQ(0, PeerReaders::Run("qpdf --object-streams=generate '" + source.Path() + "' '" + variant + "'", nullptr));
    const std::string original = ReadFile(variant);
    m_Bytes.reset(new std::string(original));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    // Objects in object streams can only be found through a cross-reference stream, so the variant
    // must have one; without it the test would repeat the classic case.
    ASSERT_TRUE(doc->GetFormat().CRTStream);

    ObjectPtr info = doc->ReadIndirectObject(doc->GetDocInfoObjID());
    info->dictionary.Set("Title", ObjectPtr(new Object(std::string("Changed"), false)));
    doc->WriteIndirectObject(doc->GetDocInfoObjID(), *info);
    ObjectPtr catalog = doc->ReadIndirectObject(doc->GetCatalogObjID());
    // The flag true makes a name, written /UseNone; false, as for the title above, makes a string,
    // written in parentheses.
    catalog->dictionary.Set("PageMode", ObjectPtr(new Object(std::string("UseNone"), true)));
    doc->WriteIndirectObject(doc->GetCatalogObjID(), *catalog);
    ASSERT_TRUE(doc->Finalize(nullptr));

    EXPECT_EQ(original, m_Bytes->substr(0, original.size()));
    ExpectClean(*m_Bytes);
    PeerReaders peer(*m_Bytes);
    const std::string trailer = peer.QpdfObject("trailer");
    // Object numbers in an old object stream are superseded only through the new section, which
    // must therefore link back and be a stream itself.
    EXPECT_NE(std::string::npos, trailer.find("/Prev ")) << trailer;
    EXPECT_NE(std::string::npos, trailer.find("/Type /XRef")) << trailer;
    const std::string infoText = peer.QpdfObject(std::to_string(doc->GetDocInfoObjID().objNo));
    EXPECT_NE(std::string::npos, infoText.find("/Title (Changed)")) << infoText;
    const std::string catalogText = peer.QpdfObject(std::to_string(doc->GetCatalogObjID().objNo));
    EXPECT_NE(std::string::npos, catalogText.find("/PageMode /UseNone")) << catalogText;
}

// Covers a file of another producer and one of our own. A save that appended an empty section
// would grow the file with each call, so Finalize must return false and leave the bytes alone.
TEST_F(SaveTest, AnUnchangedSaveWritesNothing)
{
    const std::string corpus = ReadFile(DataFile("pypdf-imagemagick-lzw.pdf"));
    m_Bytes.reset(new std::string());
    boost::shared_ptr<Document> created = NewDocument(m_Bytes, Format(7, true, true));
    WriteOnePage(*created);
    ASSERT_TRUE(created->Finalize(nullptr));
    const std::string ours = *m_Bytes;

    for (const std::string& file : {corpus, ours}) {
        m_Bytes.reset(new std::string(file));
        boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(doc->Finalize(nullptr));
        EXPECT_EQ(file, *m_Bytes) << "byte for byte";
    }
}

TEST_F(SaveTest, AFileWithoutInformationGetsTheDefaultOneUnderTheReservedNumber)
{
    const std::string original = ReadFile(DataFile("pdfjs-type3-font.pdf"));
    m_Bytes.reset(new std::string(original));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    // The document hands out a number even though the file has no /Info, so that callers have a
    // place to write to.
    const ObjID info = doc->GetDocInfoObjID();
    // Reserving the number is no change: nothing to save yet.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->Finalize(nullptr));
    EXPECT_EQ(original, *m_Bytes);
    // The first save with a change writes the default dictionary too.
    const ObjID catalog = doc->GetCatalogObjID();
    // Writing the catalog back as it was read is enough to count as a change, which gives the save
    // a reason to run.
    doc->WriteIndirectObject(catalog, *doc->ReadIndirectObject(catalog));
    ASSERT_TRUE(doc->Finalize(nullptr));
    ExpectClean(*m_Bytes);
    PeerReaders peer(*m_Bytes);
    EXPECT_NE(std::string::npos,
              peer.QpdfObject("trailer").find("/Info " + std::to_string(info.objNo) + " 0 R"));
    EXPECT_EQ("<< /Producer (" + GetLibraryNameVersionString() + ") >>", peer.QpdfObject(std::to_string(info.objNo)));
}

// The number that the open reserves for the information dictionary of a
// file that has none is taken before the file's references are known: one
// may name it, here object 3's /A, stored directly or in a compressed
// object stream that nothing read. The reference names nothing as the document reads it,
// and the save that writes the dictionary writes object 3 anew without it.
TEST_F(SaveTest, ReferencesToTheNumberReservedAtTheOpenNameNothingInTheSave)
{
    PdfText direct;
    direct.Obj(1, "<< /Type /Catalog >>").Obj(2, "(two)").Obj(3, "<< /A 4 0 R /B [4 0 R] >>");
    // /Size 4 covers the numbers 0 to 3, so the first free number is 4, the very one object 3
    // names. In the compressed file /Size is 7 and object 3 names 7.
    direct.XRef("/Size 4 /Root 1 0 R");
    PdfText compressed("1.5");
    compressed.Obj(1, "<< /Type /Catalog >>").Obj(2, "(two)");
    compressed.ObjStm(5, {{3, "<< /A 7 0 R /B [7 0 R] >>"}, {4, "(four)"}}, "", true);
    compressed.XRefStream(6, "/Size 7 /Root 1 0 R");
    // Each file goes with the number that the open is expected to reserve. The pointers refer to
    // the two local texts, which must outlive the loop.
    const std::pair<const PdfText*, ObjNo> cases[] = {{&direct, 4}, {&compressed, 7}};
    for (const std::pair<const PdfText*, ObjNo>& c : cases) {
        m_Bytes.reset(new std::string(c.first->Text()));
        boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
        const ObjID info = doc->GetDocInfoObjID();
        SCOPED_TRACE(info.objNo);
        EXPECT_EQ(ObjID(c.second, 0), info) << "the number the reference names";
        EXPECT_FALSE(doc->IsDocInfoInFile());
        // In the file the reference leads to no object, which means null, and a null entry in a
        // dictionary is the same as none.
        EXPECT_FALSE(doc->ReadIndirectObject(ObjID(3, 0))->dictionary.Get("A"));
        const ObjID catalog = doc->GetCatalogObjID();
        // Object 3 is not touched here. The save has to write it anew of its own accord, or its
        // old reference would suddenly lead to the information dictionary.
        doc->WriteIndirectObject(catalog, *doc->ReadIndirectObject(catalog));
        ASSERT_TRUE(doc->Finalize(nullptr));
        EXPECT_TRUE(QvtTest::QpdfReadsSavedBytes(*m_Bytes, "reserved-information.pdf"));

        PeerReaders peer(*m_Bytes);
        EXPECT_EQ("<< /Producer (" + GetLibraryNameVersionString() + ") >>", peer.QpdfObject(std::to_string(info.objNo)));
        // The entry /A goes altogether, but the element of /B becomes null, since removing it
        // would shift the positions of elements after it.
        EXPECT_EQ("<< /B [ null ] >>", peer.QpdfObject("3"));
        // Reads the saved file with a new document, which knows nothing of the earlier
        // reservation, so only what was written can keep /A away.
        const ObjectPtr three = OpenBytes(*m_Bytes)->ReadIndirectObject(ObjID(3, 0));
        EXPECT_FALSE(three->dictionary.Get("A"));
    }
}

// A number named only inside an object stream that nothing read when the
// number was handed out: the object that names it is read afterwards with
// the reference dropped, and the save writes it anew so.
TEST_F(SaveTest, AnObjectReadAfterANewNumberThatNamesItIsWrittenAnew)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /Producer (two) >>");
    pdf.ObjStm(5, {{3, "<< /A 7 0 R /B [7 0 R] >>"}, {4, "(four)"}}, "", true);
    // /Info is present, so the open reserves no number and 7, the value of /Size, is left for
    // CreateIndirectObject.
    pdf.XRefStream(6, "/Size 7 /Root 1 0 R /Info 2 0 R");
    m_Bytes.reset(new std::string(pdf.Text()));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    const ObjID created = doc->CreateIndirectObject();
    ASSERT_EQ(ObjID(7, 0), created) << "what the object stream names is not known yet";
    doc->WriteIndirectObject(created, *Parse("(seven)"));
    // The order matters: object 3 is read only after 7 was handed out and filled. A reader that
    // looked up 7 now would find "(seven)", which the old reference never meant.
    EXPECT_FALSE(doc->ReadIndirectObject(ObjID(3, 0))->dictionary.Get("A"));
    ASSERT_TRUE(doc->Finalize(nullptr));
    EXPECT_TRUE(QvtTest::QpdfReadsSavedBytes(*m_Bytes, "named-in-object-stream.pdf"));
    PeerReaders peer(*m_Bytes);
    // The save must write object 3 although the test only read it; left in its object stream, it
    // would name the new object 7.
    EXPECT_EQ("<< /B [ null ] >>", peer.QpdfObject("3"));
    EXPECT_EQ("(seven)", peer.QpdfObject("7"));
}

TEST_F(SaveTest, TheHeaderIsRewrittenOverLeadingBytesOnlyWhenThereIsRoom)
{
    // 40 bytes of something else before the header.
    PdfText pdf("1.4", std::string(39, 'x') + "\n");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>").Obj(3, "<< >>");
    pdf.XRef("/Size 4 /Root 1 0 R /Info 3 0 R");
    const std::string original = pdf.Text();
    m_Bytes.reset(new std::string(original));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    // True while a header is still to be written at the start of the file; the save clears it, as
    // checked below.
    ASSERT_TRUE(Document::SavePart::Of(*doc).GetWriter().RewritesHeader());
    EXPECT_FALSE(doc->IsRepaired()) << "with room for a header an update is appended";
    doc->WriteIndirectObject(ObjID(3, 0), *Parse("<< /Title (T) >>"));
    ASSERT_TRUE(doc->Finalize(nullptr));
    EXPECT_EQ(std::string("%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n", 17), m_Bytes->substr(0, 17));
    // The old header stays at offset 40, and the junk between 17 and 40 remains too, so nothing
    // else in the file moves.
    EXPECT_EQ(original.substr(17), m_Bytes->substr(17, original.size() - 17)) << "only the first 17 bytes change";
    EXPECT_FALSE(Document::SavePart::Of(*doc).GetWriter().RewritesHeader());
    ExpectClean(*m_Bytes);

    const std::string once = *m_Bytes;
    doc->WriteIndirectObject(ObjID(3, 0), *Parse("<< /Title (U) >>"));
    ASSERT_TRUE(doc->Finalize(nullptr));
    // The header now stands at the start, so the second save only appends and even the first 17
    // bytes stay.
    EXPECT_EQ(once, m_Bytes->substr(0, once.size()));

    // One byte before the file's own header: a new header would overwrite
    // it, so the start of the file stays as it is. The file counts as
    // repaired, so that a save of the document writes it anew.
    const std::string shortPrefix = ReadFile(DataFile("verapdf-6-1-2-t01-fail-a.pdf"));
    // Makes sure that the sample still has its header at offset 1, since the 17 bytes of a new
    // header would run over it.
    ASSERT_EQ(" %PDF-1.4", shortPrefix.substr(0, 9));
    m_Bytes.reset(new std::string(shortPrefix));
    boost::shared_ptr<Document> shifted = OpenWritable(m_Bytes);
    // The header is due here as well; it is the save that finds too little room and leaves it out.
    ASSERT_TRUE(Document::SavePart::Of(*shifted).GetWriter().RewritesHeader());
    EXPECT_TRUE(shifted->IsRepaired());
    ObjectPtr catalog = shifted->ReadIndirectObject(shifted->GetCatalogObjID());
    shifted->WriteIndirectObject(shifted->GetCatalogObjID(), *catalog);
    ASSERT_TRUE(shifted->Finalize(nullptr));
    EXPECT_EQ(shortPrefix, m_Bytes->substr(0, shortPrefix.size()));
    EXPECT_FALSE(Document::SavePart::Of(*shifted).GetWriter().RewritesHeader());
    // qpdf counts offsets from the header, so it repairs this file as it
    // repairs the original; our own reader takes the update.
    EXPECT_EQ(PeerReaders(shortPrefix).QpdfCheck(), PeerReaders(*m_Bytes).QpdfCheck());
    boost::shared_ptr<Document> reopened = OpenBytes(*m_Bytes);
    // The same last offset shows that the reader followed the update's own section and did not
    // stop at the original one.
    EXPECT_EQ(shifted->GetCRT().GetLastOffset(), reopened->GetCRT().GetLastOffset());
    EXPECT_EQ("1.4", reopened->ReadIndirectObject(reopened->GetCatalogObjID())->dictionary.Get("Version")->text);
}

TEST_F(SaveTest, AFileStreamIsFlushedToDiskByTheSave)
{
    PDL::Testing::ScratchDir dir;
    const std::wstring path = dir.File("saved.pdf");
    IO::Stream::Ptr file(new IO::File(path, true, false));
    boost::shared_ptr<Document> doc(new Document(file, false, Format(7, true, true), SecurityHandler::Ptr(), ObjID(),
                                                 ObjID(), "", "", 0, Options()));
    WriteOnePage(*doc);
    ASSERT_TRUE(doc->Finalize(nullptr));
    // Read through another handle while the document still holds its file.
    const std::string onDisk = ReadFile((dir.Path() / "saved.pdf").string());
    // Bytes still held in a buffer would make the file on disk shorter than the stream's own
    // length.
    EXPECT_EQ(file->GetLength(), static_cast<std::int64_t>(onDisk.size()));
    ExpectClean(onDisk);
}

// One way of encrypting a new file. Version, key length and the two flags go to the library, and
// method is what qpdf must then recognise in the output.
struct EncryptionCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    PDFVersion version;
    bool crtStream;
    StandardSecurityHandler::KeyLength keyLength;
    bool strings;
    bool streams;
    // What "qpdf --show-encryption" says of the method.
    const char* method;
};

class EncryptedSaveTest : public SaveTest, public ::testing::WithParamInterface<EncryptionCase> {};

TEST_P(EncryptedSaveTest, OpensInPeerReadersWithTheSamePasswords)
{
    const EncryptionCase& c = GetParam();
    const SecurityHandler::Ptr handler(new StandardSecurityHandler(
        "user", "owner", StandardSecurityHandler::PermissionMask, c.strings, c.streams, c.streams, c.keyLength));
    m_Bytes.reset(new std::string());
    boost::shared_ptr<Document> doc = NewDocument(m_Bytes, Format(c.version, c.crtStream, true), handler);
    // The percent sign starts a comment in a content stream, so the searchable words do not make
    // the page invalid.
    const std::string content = "0 0 m 120 120 l S % secret content";
    const OnePage ids = WriteOnePage(*doc, content);
    doc->WriteIndirectObject(doc->GetDocInfoObjID(), *Parse("<< /Title (Secret title) >>"));
    ASSERT_TRUE(doc->Finalize(nullptr));
    // Nothing asked to be encrypted is in the clear, not even in an object
    // stream.
    const std::string clear = WithStreamsInflated(*m_Bytes);
    if (c.streams) {
        EXPECT_EQ(std::string::npos, clear.find("secret content"));
    }
    if (c.strings) {
        EXPECT_EQ(std::string::npos, clear.find("Secret title"));
    }

    for (const std::string password : {"user", "owner"}) {
        PeerReaders peer(*m_Bytes);
        ExpectClean(*m_Bytes, password);
        std::string encryption;
        PeerReaders::Run("qpdf --password=" + password + " --show-encryption '" + peer.Path() + "'", &encryption);
        // Opening alone would not show which method was used: a file that fell back from AES to
        // RC4 would open just as well.
        EXPECT_NE(std::string::npos, encryption.find(c.method)) << encryption;
        EXPECT_EQ(content, peer.QpdfObject(std::to_string(ids.contents.objNo), true, password));
        EXPECT_NE(std::string::npos, peer.QpdfObject(std::to_string(doc->GetDocInfoObjID().objNo), false, password)
                                         .find("/Title (Secret title)"));
        if (HaveMutool()) {
            std::string shown;
            EXPECT_EQ(0, peer.MutoolShow(std::to_string(ids.contents.objNo), &shown, password, true));
            EXPECT_EQ(content, shown) << password;
        }
    }
    PeerReaders wrong(*m_Bytes);
    std::string output;
    // Proves that a password is needed at all; a file written without encryption would pass the
    // checks above that give one.
    EXPECT_NE(0, wrong.QpdfCheck(&output, "wrong")) << output;

    // Our own reader gets the same back.
    const SecurityHandler::Ptr opener(new StandardSecurityHandler("user"));
    boost::shared_ptr<Document> reopened = OpenWritable(m_Bytes, opener);
    ObjectPtr contents = reopened->ReadIndirectObject(ids.contents);
    // Reading undoes the encryption but leaves the stream's filters in place, so the data must be
    // decoded before it can be compared.
    ASSERT_TRUE(reopened->DecodeIndirectObject(*contents));
    EXPECT_EQ(content, contents->text);
}

// The two RC4 cases use a classic table and are told apart by revision. The AES cases encrypt both
// kinds of data, streams only or strings only. In the first of them the text to find spans two
// lines, so qpdf must print both methods one after the other.
INSTANTIATE_TEST_SUITE_P(
    Methods, EncryptedSaveTest,
    ::testing::Values(
        EncryptionCase{"RC4_40", 3, false, StandardSecurityHandler::Default, true, true, "R = 2"},
        EncryptionCase{"RC4_128", 4, false, StandardSecurityHandler::Bits128, true, true, "R = 3"},
        EncryptionCase{"AES_128_Both", 6, false, StandardSecurityHandler::Maximum, true, true,
                       "stream encryption method: AESv2\nstring encryption method: AESv2"},
        EncryptionCase{"AES_128_Streams", 6, true, StandardSecurityHandler::Bits128, false, true,
                       "stream encryption method: AESv2"},
        EncryptionCase{"AES_128_Strings", 7, true, StandardSecurityHandler::Bits128, true, false,
                       "string encryption method: AESv2"}),
    [](const ::testing::TestParamInfo<EncryptionCase>& info) { return std::string(info.param.name); });

// Files qpdf encrypts are updated in place: the new objects are encrypted
// with the file's key.
TEST_F(SaveTest, AnEncryptedFileIsUpdatedWithItsOwnEncryption)
{
    m_Bytes.reset(new std::string());
    // Format 1.4 without a cross-reference stream has no object streams either, so a string
    // written in the clear would show in a plain search of the bytes.
    boost::shared_ptr<Document> created = NewDocument(m_Bytes, Format(4, false, true));
    WriteOnePage(*created);
    ASSERT_TRUE(created->Finalize(nullptr));
    PeerReaders source(*m_Bytes, "source.pdf");
    for (const std::string options : {"128 --use-aes=y", "128 --use-aes=n", "40"}) {
        const std::string target = source.Path() + ".enc.pdf";
        std::string output;
        // The error output is joined in, so that a failure shows why qpdf refused.
        ASSERT_EQ(0, PeerReaders::Run("qpdf --allow-weak-crypto --encrypt user owner " + options + " -- '" +
                                          source.Path() + "' '" + target + "' 2>&1",
                                      &output))
            << options << "\n" << output;
        const std::string original = ReadFile(target);
        m_Bytes.reset(new std::string(original));
        boost::shared_ptr<Document> doc =
            OpenWritable(m_Bytes, SecurityHandler::Ptr(new StandardSecurityHandler("owner")));
        ObjectPtr info = doc->ReadIndirectObject(doc->GetDocInfoObjID());
        info->dictionary.Set("Title", ObjectPtr(new Object(std::string("Updated title"), false)));
        doc->WriteIndirectObject(doc->GetDocInfoObjID(), *info);
        ASSERT_TRUE(doc->Finalize(nullptr));

        // The update may neither encrypt the old objects again nor replace the encryption
        // dictionary, on which the old objects depend.
        EXPECT_EQ(original, m_Bytes->substr(0, original.size()));
        EXPECT_EQ(std::string::npos, m_Bytes->find("Updated title")) << options;
        // Opened as owner, checked as user: both passwords lead to the same file key, so the new
        // objects must be readable with either.
        ExpectClean(*m_Bytes, "user");
        EXPECT_NE(std::string::npos, PeerReaders(*m_Bytes)
                                         .QpdfObject(std::to_string(doc->GetDocInfoObjID().objNo), false, "user")
                                         .find("/Title (Updated title)"))
            << options;
    }
}

} // namespace
