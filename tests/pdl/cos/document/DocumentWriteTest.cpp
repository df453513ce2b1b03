// Writing indirect objects: the bytes of a direct object, the fix-ups of the
// catalog and the information dictionary, object streams, the held-back
// signature dictionary and the refusals.
#include "pdl/cos/SaveTestSupport.h"

#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/io/FileSystem.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// Fixture whose documents write into a string the test can read. m_Bytes holds the whole file, so
// a test notes its size before a write and afterwards looks at just the bytes that were added.
class WriteTest : public DocumentTest {
protected:
    // Every call points m_Bytes at a fresh, empty string. What an earlier document wrote can't be
    // reached through m_Bytes after that, so a test with several documents has to check one before
    // it makes the next.
    boost::shared_ptr<Document> New(const PDFFormat& format, const Options& options = Options())
    {
        m_Bytes.reset(new std::string());
        return NewDocument(m_Bytes, format, SecurityHandler::Ptr(), 0, options);
    }
    // The object as it is stored now, read back through a fresh opening of
    // the saved bytes.
    ObjectPtr Reread(const ObjID& id, bool allowHidden = false)
    {
        // Only what has reached m_Bytes can be found here. An object still waiting in an open
        // object stream is not there yet, so the tests call Finalize first. Object streams
        // themselves are hidden from ordinary reads and need allowHidden.
        boost::shared_ptr<Document> reopened = OpenBytes(*m_Bytes);
        return Document::ReadPart::Of(*reopened).ReadIndirectObjectInternal(id, allowHidden, false, true);
    }

    Bytes m_Bytes;
};

TEST_F(WriteTest, ADirectObjectIsAppendedOnALineOfItsOwn)
{
    // A file whose last byte is not white space.
    std::string file = SimpleDocument().Text();
    // Without its last byte the file ends in the middle of a line. The writer then has to put a
    // line break of its own before the object header, or the header would run into the text before
    // it.
    file.pop_back();
    m_Bytes.reset(new std::string(file));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    ASSERT_FALSE(doc->IsModified());

    doc->WriteIndirectObject(ObjID(3, 0), *Parse("<< /Type /Page /Parent 2 0 R /Rotate 90 >>"));
    EXPECT_TRUE(doc->IsModified());
    // The blank after the closing brackets comes from the object writer, which ends each value
    // with one. The same blank shows up in the expected texts of the other tests and counts
    // towards the offsets in object streams.
    EXPECT_EQ(file + "\r\n3 0 obj\r\n<< /Type /Page /Parent 2 0 R /Rotate 90 >> \r\nendobj\r\n", *m_Bytes);
    const CRTEntry& entry = doc->CRTGetEntry(3);
    // The line break put in front is two bytes, CR and LF, and is not part of the object. The
    // offset must skip it, because a reader expects the object number exactly there.
    EXPECT_EQ(static_cast<std::int64_t>(file.size() + 2), entry.GetOffset()) << "the first digit of the header";
    EXPECT_EQ(0u, entry.m_Container);
    EXPECT_TRUE(entry.IsModified());

    // The next one follows without another line break.
    const std::size_t before = m_Bytes->size();
    // The object before ended with a line break, so the new header starts right at the old end of
    // the file. The string holds an escaped closing parenthesis, which must come out escaped
    // again, or the string would end too early.
    doc->WriteIndirectObject(ObjID(2, 0), *Parse("[1 (a\\)) /N]"));
    EXPECT_EQ("2 0 obj\r\n[ 1 (a\\)) /N ] \r\nendobj\r\n", m_Bytes->substr(before));
    EXPECT_EQ(static_cast<std::int64_t>(before), doc->CRTGetEntry(2).GetOffset());
}

TEST_F(WriteTest, TheCatalogAndTheInformationDictionaryAreCorrectedInACopy)
{
    boost::shared_ptr<Document> doc = New(Format(7, false, false));
    const ObjID catalog = doc->GetCatalogObjID();
    const ObjID info = doc->GetDocInfoObjID();
    // The pages that the first catalog names.
    doc->CreateIndirectObject(ObjID(9, 0));
    // One write: the text handed in and the text expected in the file, both for the object named
    // by id.
    struct Case {
        ObjID id;
        std::string given, stored;
    };
    const std::string producer = "(" + GetLibraryNameVersionString() + ")";
    // A missing key is added at the end, a wrong value is replaced where it stands, and a correct
    // dictionary keeps its order. Thus /Version (1.7), a string, becomes the name /1.7, while
    // /Version /1.4 changes its value and stays ahead of /A. The first row keeps its /Pages entry
    // only because 9 0 was created above; a reference to a number without an object would be
    // dropped.
    const Case cases[] = {
        {catalog, "<< /Pages 9 0 R >>", "<< /Pages 9 0 R /Type /Catalog /Version /1.7 >>"},
        {catalog, "<< /Type /Catalog /Version (1.7) >>", "<< /Type /Catalog /Version /1.7 >>"},
        {catalog, "<< /Type /Pages /Version /1.4 /A 1 >>", "<< /Type /Catalog /Version /1.7 /A 1 >>"},
        {catalog, "<< /Version /1.7 /Type /Catalog >>", "<< /Version /1.7 /Type /Catalog >>"},
        {info, "<< /Title (T) /Producer (other) >>", "<< /Title (T) /Producer " + producer + " >>"},
        {info, "<< /Producer " + producer + " /Title (T) >>", "<< /Producer " + producer + " /Title (T) >>"},
    };
    for (const Case& c : cases) {
        const ObjectPtr given = Parse(c.given);
        // Taken before the write, since a comparison afterwards needs something the writer had no
        // access to.
        const Object copy(*given);
        const std::size_t before = m_Bytes->size();
        doc->WriteIndirectObject(c.id, *given);
        const std::string written = m_Bytes->substr(before);
        // The search starts at " obj", so that one check serves both objects whatever their
        // numbers are.
        EXPECT_NE(std::string::npos, written.find(" obj\r\n" + c.stored + " \r\nendobj")) << c.given << "\n" << written;
        EXPECT_TRUE(copy.IsEqual(*given)) << "the caller's object stays as it was";
    }
}

TEST_F(WriteTest, OnlyEligibleObjectsGoIntoObjectStreams)
{
    boost::shared_ptr<Document> doc = New(Format(5, true, false));
    const ObjID dictionary = doc->CreateIndirectObject();
    const ObjID stream = doc->CreateIndirectObject();
    // Generation 1. An entry for an object inside an object stream has no room for a generation,
    // which is taken as 0, so this object has to be written directly.
    const ObjID second = ObjID(40, 1);
    doc->CreateIndirectObject(second);
    doc->WriteIndirectObject(dictionary, *Parse("<< /A 1 >>"));
    doc->WriteIndirectObject(stream, *Stream("", "data"));
    doc->WriteIndirectObject(second, *Parse("<< /B 2 >>"));
    doc->WriteIndirectObject(doc->GetCatalogObjID(), *Parse("<< /Type /Catalog >>"));

    // m_Container is the number of the object stream that holds the object, and 0 stands for an
    // object written directly. A stream cannot lie inside an object stream, and the catalog is
    // kept out as well.
    EXPECT_NE(0u, doc->CRTGetEntry(dictionary.objNo).m_Container);
    EXPECT_EQ(0u, doc->CRTGetEntry(stream.objNo).m_Container);
    EXPECT_EQ(0u, doc->CRTGetEntry(second.objNo).m_Container);
    EXPECT_EQ(0u, doc->CRTGetEntry(doc->GetCatalogObjID().objNo).m_Container);
    // The object stream takes a number from the same table as other objects. If callers could
    // write to that number, they would replace the container and lose the objects in it.
    const ObjNo container = doc->CRTGetEntry(dictionary.objNo).m_Container;
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(ObjID(container, 0))) << "object streams are hidden";
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND),
              LastCode([&] { doc->WriteIndirectObject(ObjID(container, 0), *Parse("1")); }));

    // Below 1.5, or without cross-reference streams, everything is direct.
    for (const PDFFormat& format : {Format(4, true, false), Format(7, false, false)}) {
        boost::shared_ptr<Document> other = New(format);
        const ObjID id = other->CreateIndirectObject();
        other->WriteIndirectObject(id, *Parse("<< /A 1 >>"));
        EXPECT_EQ(0u, other->CRTGetEntry(id.objNo).m_Container);
    }
}

// A dictionary or an array given as its text goes as it stands into the
// object stream, or directly where there is none; what would be fixed up,
// held back or encrypted on its own is left to WriteIndirectObject.
TEST_F(WriteTest, ATextIsWrittenAsItStandsWhereNothingOfItChanges)
{
    boost::shared_ptr<Document> doc = New(Format(7, true, true));
    WriteOnePage(*doc);
    const ObjID id = doc->CreateIndirectObject();
    // WriteIndirectObjectText has three outcomes: true when the text was taken, false when the
    // caller has to use WriteIndirectObject instead, and an error for an unknown id or an unfit
    // text. The texts taken in these tests end with a blank, which keeps them apart from the next
    // object in the stream; "[]" has none and is refused.
    Document::SavePart& save = Document::SavePart::Of(*doc);
    EXPECT_TRUE(save.WriteIndirectObjectText(id, "<</A[1 2 0 R]/B(x)>> "));
    EXPECT_NE(0u, doc->CRTGetEntry(id.objNo).m_Container);
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { save.WriteIndirectObjectText(ObjID(77, 0), "[] "); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { save.WriteIndirectObjectText(id, "[]"); }));
    ASSERT_TRUE(doc->Finalize(nullptr));
    const ObjectPtr back = Reread(id);
    EXPECT_EQ("x", back->dictionary.Get("B")->text);
    EXPECT_EQ(ObjID(2, 0), back->dictionary.Get("A")->array[1]->id);

    boost::shared_ptr<Document> signing = New(Format(7, true, true));
    const ObjID signature = signing->CreateIndirectObject();
    signing->SetSignParams(signature, SigCertSel());
    // A refusal must leave the cross-reference table as it was, since the caller goes on to write
    // the same object by the other way. The signature is refused because SetSignParams has named
    // it before.
    const std::vector<CRTEntry> table = signing->GetCRT().Entries();
    for (const ObjID& refused : {signing->GetCatalogObjID(), signing->GetDocInfoObjID(), signature})
        EXPECT_FALSE(Document::SavePart::Of(*signing).WriteIndirectObjectText(refused, "<< >> ")) << refused.objNo;
    EXPECT_EQ(table, signing->GetCRT().Entries());

    boost::shared_ptr<Document> direct = New(Format(4, false, false));
    const ObjID second = direct->CreateIndirectObject();
    const std::size_t before = m_Bytes->size();
    EXPECT_TRUE(Document::SavePart::Of(*direct).WriteIndirectObjectText(second, "[1 2] "));
    // "[1 2] " stands here exactly as given. WriteIndirectObject would have written "[ 1 2 ] ", so
    // the spacing shows that the text was not parsed and written anew.
    EXPECT_EQ(std::to_string(second.objNo) + " 0 obj\r\n[1 2] \r\nendobj\r\n", m_Bytes->substr(before));
    EXPECT_EQ(static_cast<std::int64_t>(before), direct->CRTGetEntry(second.objNo).GetOffset());

    // With a security handler, a string in a directly written object has to be encrypted, which a
    // ready text does not allow. The call returns false and the offset stays 0, so nothing was
    // recorded as written.
    const SecurityHandler::Ptr handler(new StandardSecurityHandler(
        "user", "owner", StandardSecurityHandler::PermissionMask, true, true, true, StandardSecurityHandler::Bits128));
    m_Bytes.reset(new std::string());
    boost::shared_ptr<Document> encrypting = NewDocument(m_Bytes, Format(4, false, false), handler);
    const ObjID third = encrypting->CreateIndirectObject();
    EXPECT_FALSE(Document::SavePart::Of(*encrypting).WriteIndirectObjectText(third, "[(secret)] "));
    EXPECT_EQ(0, encrypting->CRTGetEntry(third.objNo).GetOffset());
}

// A text that may hold a null among /Kids is left to WriteIndirectObject,
// which leaves such slots out: any text holding both words, wherever they
// stand in it.
TEST_F(WriteTest, ATextThatMayHoldANullKidIsLeftToTheObjectWrite)
{
    // The check looks for words, not structure. "[null/Kids] " has no null kid at all and is still
    // refused, which costs only the slower write. "/KidS" and "/Kid" are other names, and in
    // "<</K[null]/ids 1>> " the letters of Kids are not together, so these are taken.
    const struct {
        const char* text;
        bool taken;
    } kCases[] = {
        {"<</Kids[1 0 R null]>> ", false},
        {"[null/Kids] ", false},
        {"/Kids null ", false},
        {"<</Kids[1 0 R]>> ", true},
        {"[null /KidS /Kid] ", true},
        {"<</K[null]/ids 1>> ", true},
    };
    boost::shared_ptr<Document> doc = New(Format(7, true, true));
    WriteOnePage(*doc);
    Document::SavePart& save = Document::SavePart::Of(*doc);
    for (const auto& c : kCases)
        EXPECT_EQ(c.taken, save.WriteIndirectObjectText(doc->CreateIndirectObject(), c.text)) << c.text;
}

// A bare keyword is no value (the parser hands out "endobj" for an empty
// object): written as one, an object stream would misread it and what follows.
TEST_F(WriteTest, AKeywordIsWrittenAsNull)
{
    boost::shared_ptr<Document> doc = New(Format(7, true, true));
    WriteOnePage(*doc);
    // Only the text is set and the type stays as constructed, which makes this a keyword. The
    // object named empty below is the same without any text.
    Object endobj;
    endobj.text = "endobj";
    const ObjID compressed = doc->CreateIndirectObject();
    const ObjID empty = doc->CreateIndirectObject();
    // Written after the two keywords to show that they do not disturb the object behind them. The
    // object with generation 1 covers the direct way of writing, as it cannot go into an object
    // stream.
    const ObjID after = doc->CreateIndirectObject();
    const ObjID direct(50, 1);
    doc->CreateIndirectObject(direct);
    doc->WriteIndirectObject(compressed, endobj);
    doc->WriteIndirectObject(empty, Object());
    doc->WriteIndirectObject(after, *Parse("(after)"));
    doc->WriteIndirectObject(direct, endobj);
    ASSERT_TRUE(doc->Finalize(nullptr));

    for (const ObjID& id : {compressed, empty, direct})
        EXPECT_EQ(Object::Null, Reread(id)->type) << id.objNo;
    EXPECT_EQ("after", Reread(after)->text);
    if (HaveQpdf()) {
        PeerReaders peer(*m_Bytes);
        std::string output;
        EXPECT_EQ(0, peer.QpdfCheck(&output)) << output;
        EXPECT_EQ("null", peer.QpdfObject(std::to_string(compressed.objNo)));
    }
}

// A reference to a number that holds no object (a deleted object, a number
// never handed out, an object stream of the save) reads as null: it is
// written so, as null in an array and as no entry in a dictionary, so that
// nothing that takes the number later is what it names. The text of a
// stream dictionary is checked alike.
TEST_F(WriteTest, AReferenceToWhatHoldsNoObjectIsWrittenAsNull)
{
    for (const bool streams : {false, true}) {
        SCOPED_TRACE(streams ? "object streams" : "direct");
        boost::shared_ptr<Document> doc = New(Format(7, streams, false));
        const ObjID kept = doc->CreateIndirectObject();
        // Written first so that, with object streams, there is already a container whose number
        // can be used below as a bad reference.
        doc->WriteIndirectObject(kept, *Parse("<< >>"));
        // The test counts on the deleted number not being handed out again by the calls below.
        // Otherwise the reference would name a live object and would not be written as null.
        const ObjID deleted = doc->CreateIndirectObject();
        doc->DeleteIndirectObject(deleted);
        // The object stream the first object went into, else another number
        // that nothing holds.
        const ObjNo container = streams ? doc->CRTGetEntry(kept.objNo).m_Container : 77;
        ASSERT_NE(0u, container);
        const std::string k = std::to_string(kept.objNo) + " 0 R";
        const std::string names = " " + std::to_string(deleted.objNo) + " 0 R 99 0 R " +
                                  std::to_string(container) + " 0 R";
        const ObjID array = doc->CreateIndirectObject();
        const ObjID dictionary = doc->CreateIndirectObject();
        const ObjID stream = doc->CreateIndirectObject();
        // Three of the four references name nothing. The array keeps its length, with null in
        // their places, because the positions of its elements matter. In the dictionary /B and /C
        // vanish, while the array under /D is treated like any other array.
        doc->WriteIndirectObject(array, *Parse("[" + k + names + "]"));
        doc->WriteIndirectObject(dictionary, *Parse("<< /A " + k + " /B 99 0 R /C " + std::to_string(container) +
                                                    " 0 R /D [" + names + "] >>"));
        doc->WriteIndirectObject(stream, *Stream("/Kept " + k + " /Gone 99 0 R", "data"));
        WriteOnePage(*doc);
        ASSERT_TRUE(doc->Finalize(nullptr));
        // "0 R" marks the place of the reference to the kept object, whose number is known only at
        // run time. The search goes through the raw file, so it depends on the object stream's
        // data being stored as plain text in this format.
        for (const char* written : {"[ 0 R null null null ] ", "<< /A 0 R /D [ null null null ] >> ",
                                    "<< /Length 4 /Kept 0 R >> stream"}) {
            std::string text = written;
            // The replacement itself contains "0 R", so the search has to go on behind it or it
            // would find the same place forever. If k is "4 0 R" and the match is at 2, the next
            // search starts at 7.
            for (std::size_t at = text.find("0 R"); at != std::string::npos; at = text.find("0 R", at + k.size()))
                text.replace(at, 3, k);
            EXPECT_NE(std::string::npos, m_Bytes->find(text)) << text;
        }
    }
}

TEST_F(WriteTest, AnObjectStreamHoldsItsObjectsWithTheirOffsets)
{
    boost::shared_ptr<Document> doc = New(Format(7, true, false));
    // Texts of 10, 20 and 5 bytes with the writer's trailing blank.
    const std::string texts[] = {"(1234567)", "(12345678901234567)", "/Abc"};
    std::vector<ObjID> ids;
    for (const std::string& text : texts) {
        ids.push_back(doc->CreateIndirectObject());
        doc->WriteIndirectObject(ids.back(), *Parse(text));
    }
    // The index is the position in the object stream, counted from 0 in the order of writing.
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(i, doc->CRTGetEntry(ids[i].objNo).GetIndex());
    const ObjNo container = doc->CRTGetEntry(ids[0].objNo).m_Container;
    WriteOnePage(*doc);
    ASSERT_TRUE(doc->Finalize(nullptr));

    // The container is hidden, so reading it by its number needs allowHidden.
    const ObjectPtr stream = Reread(ObjID(container, 0), true);
    ASSERT_EQ(Object::Stream, stream->type);
    EXPECT_EQ("ObjStm", stream->dictionary.Get("Type")->text);
    const std::size_t first = static_cast<std::size_t>(stream->dictionary.Get("First")->ToInt());
    // The stream starts with pairs of object number and offset, the offsets counting from /First.
    // The texts take 10, 20 and 5 bytes, so they start at 0, 10 and 30 and end at 35. Only the
    // start of the header is compared, as objects written later may add pairs of their own.
    const std::string header = std::to_string(ids[0].objNo) + " 0 " + std::to_string(ids[1].objNo) + " 10 " +
                               std::to_string(ids[2].objNo) + " 30 ";
    EXPECT_EQ(header, stream->text.substr(0, header.size()));
    EXPECT_EQ(texts[0] + " " + texts[1] + " " + texts[2] + " ", stream->text.substr(first, 35));
    EXPECT_EQ("1234567", Reread(ids[0])->text);
    EXPECT_EQ("12345678901234567", Reread(ids[1])->text);
    EXPECT_EQ("Abc", Reread(ids[2])->text);
}

TEST_F(WriteTest, AFullObjectStreamIsWrittenAtOnce)
{
    boost::shared_ptr<Document> doc = New(Format(7, true, true));
    std::vector<ObjID> ids;
    // An object stream takes 200 objects. Those from 0 to 198 only wait in memory, number 199
    // fills the stream and brings it into the file, and number 200 opens a new one at index 0.
    for (int i = 0; i < 201; ++i) {
        ids.push_back(doc->CreateIndirectObject());
        const std::size_t before = m_Bytes->size();
        doc->WriteIndirectObject(ids.back(), *Parse("<< /N " + std::to_string(i) + " >>"));
        if (i < 199 || i == 200)
            EXPECT_EQ(before, m_Bytes->size()) << "object " << i << " waits in the open object stream";
        else
            EXPECT_LT(before, m_Bytes->size()) << "the 200th object writes the object stream";
    }
    // The table names the container as soon as an object is placed in it. The container's own
    // offset, checked last, shows that the full stream has reached the file without a call of
    // Finalize.
    const ObjNo first = doc->CRTGetEntry(ids[0].objNo).m_Container;
    EXPECT_EQ(first, doc->CRTGetEntry(ids[199].objNo).m_Container);
    EXPECT_NE(first, doc->CRTGetEntry(ids[200].objNo).m_Container);
    EXPECT_EQ(0u, doc->CRTGetEntry(ids[200].objNo).GetIndex());
    EXPECT_EQ(199u, doc->CRTGetEntry(ids[199].objNo).GetIndex());
    EXPECT_NE(0, doc->CRTGetEntry(first).GetOffset());
}

TEST_F(WriteTest, ThePendingSignatureDictionaryIsHeldBack)
{
    boost::shared_ptr<Document> doc = New(Format(7, true, true));
    const ObjID signature = doc->CreateIndirectObject();
    doc->SetSignParams(signature, SigCertSel());
    // Copies of the file and the table, to show that the write neither fails nor leaves a trace.
    // An offset of 0 means that the object has no place in the file yet.
    const std::string before = *m_Bytes;
    const std::vector<CRTEntry> table = doc->GetCRT().Entries();
    doc->WriteIndirectObject(signature, *Parse("<< /Type /Sig >>"));
    EXPECT_EQ(before, *m_Bytes);
    EXPECT_EQ(table, doc->GetCRT().Entries());
    EXPECT_EQ(0, doc->CRTGetEntry(signature.objNo).GetOffset());
}

TEST_F(WriteTest, WritesAreRefusedForUnknownIdsReferencesAndReadOnlyFiles)
{
    boost::shared_ptr<Document> doc = New(Format(7, false, false));
    const CEL::Errors unknown = ErrorsOf([&] { doc->WriteIndirectObject(ObjID(77, 0), *Parse("1")); });
    ASSERT_EQ(1u, unknown.size());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), unknown[0].GetCode());
    EXPECT_EQ(L"77", unknown[0].GetData(0));
    // The number exists but with generation 0, so asking for generation 1 counts as not found. A
    // bare reference is refused as the value of an object even though the id is right.
    const ObjID id = doc->CreateIndirectObject();
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->WriteIndirectObject(ObjID(id.objNo, 1), *Parse("1")); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->WriteIndirectObject(id, *Parse("5 0 R")); }));
    Document::SavePart& save = Document::SavePart::Of(*doc);
    // The internal method is called directly to reach its own range check: number 0, which the
    // format reserves for the list of free entries, and the first number above MaxObjNo are both
    // refused.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { save.WriteIndirectObjectInternal(ObjID(0, 0), *Parse("1")); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { save.WriteIndirectObjectInternal(ObjID(Document::MaxObjNo + 1, 0), *Parse("1")); }));

    // Object 3 0 exists in this file, so the error comes from the way the file was opened and not
    // from the id.
    boost::shared_ptr<Document> readOnly = OpenBytes(SimpleDocument().Text());
    EXPECT_EQ(Code(ERR_FILE_READ_ONLY), LastCode([&] { readOnly->WriteIndirectObject(ObjID(3, 0), *Parse("1")); }));
}

TEST_F(WriteTest, AnObjectStreamThatCouldNotBeWrittenIsWrittenByTheNextSave)
{
    m_Bytes.reset(new std::string());
    // The document is built by hand here because it has to write through this stream, which fails
    // once its limit is reached. A limit of -1 lets everything through again.
    boost::shared_ptr<FailingStream> stream(new FailingStream(StringStream(m_Bytes)));
    boost::shared_ptr<Document> doc(new Document(stream, false, Format(7, true, true), SecurityHandler::Ptr(),
                                                 ObjID(), ObjID(), "", "", 0, Options()));
    const OnePage ids = WriteOnePage(*doc);
    // The page objects are still waiting in the open object stream. The limit lies ten bytes past
    // the present end, so Finalize fails while writing. The document must then stay modified and
    // keep those objects for another try.
    stream->m_Limit = static_cast<std::int64_t>(m_Bytes->size()) + 10;
    EXPECT_EQ(Code(ERR_FILE_IO), LastCode([&] { doc->Finalize(nullptr); }));
    EXPECT_TRUE(doc->IsModified());

    stream->m_Limit = -1;
    ASSERT_TRUE(doc->Finalize(nullptr));
    // Both objects are read through a new document, so they must come from the file and not from
    // what the first one still holds in memory.
    boost::shared_ptr<Document> reopened = OpenBytes(*m_Bytes);
    EXPECT_EQ("Pages", reopened->ReadIndirectObject(ids.pages)->dictionary.Get("Type")->text);
    EXPECT_EQ("Page", reopened->ReadIndirectObject(ids.page)->dictionary.Get("Type")->text);
    // The skip comes last, so the checks above also run where qpdf is not installed.
    if (!HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    EXPECT_EQ(0, PeerReaders(*m_Bytes).QpdfCheck());
}

} // namespace
