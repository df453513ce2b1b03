// The typed document: construction over new and opened files (qpdf variants
// included), the entry list, current forms of objects, new and deleted
// objects, registration with the typed layer.
#include <algorithm>
#include <set>

#include "CEL/Progress.h"
#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::DocumentInspector;
using COS::Testing::DataFile;
using COS::Testing::ReadFile;
using COS::Testing::RunCommand;
using COS::Testing::WriteFile;

namespace {

// The order of the returned ids is not relied on: callers put them in sets or count them. The ids
// are copied, so the result is a snapshot.
std::vector<COS::ObjID> LowLevelIDs(const ADP::Document& doc)
{
    std::vector<COS::ObjID> ids;
    DocumentInspector::Low(doc).GetExistingIndirectObjects(ids, 0, 0);
    return ids;
}

// Ids in list order with duplicates kept, so that a caller can tell from them whether one id was
// entered twice. As a copy, a result taken earlier does not grow with entries made later.
std::vector<COS::ObjID> EntryIDs(const ADP::Document& doc)
{
    std::vector<COS::ObjID> ids;
    for (const ADP::Memory::ObjRepPtr& e : DocumentInspector::Entries(doc))
        ids.push_back(e.GetRef()->m_ObjID);
    return ids;
}

// Entries come into being on first use: a document holds the catalog's and
// the information dictionary's, plus those of objects already asked for.
// Every object of the low-level document then gets its entry (unloaded, and
// the same on a second ask); a number the file does not use gets none.
void ExpectEntriesOnFirstUse(ADP::Document& doc)
{
    // Both snapshots must be taken before the loop, since its GetObjectPtr calls append to the
    // entry list. A failed ASSERT leaves only this helper; the calling test goes on.
    const std::vector<COS::ObjID> low = LowLevelIDs(doc);
    std::set<COS::ObjID> before;
    for (const COS::ObjID& id : EntryIDs(doc))
        before.insert(id);
    std::set<COS::ObjNo> numbers;
    for (const COS::ObjID& id : low) {
        numbers.insert(id.objNo);
        const ADP::Memory::ObjRepPtr entry = doc.GetObjectPtr(id);
        ASSERT_FALSE(entry.IsEmpty());
        EXPECT_EQ(entry.GetRef()->m_ObjID, id);
        EXPECT_EQ(entry.GetRef()->m_Document, &doc);
        EXPECT_FALSE(entry.GetRef()->m_Modified);
        // Asking again must give the same record, not just an equal one: handles to one object
        // share their state through it.
        EXPECT_EQ(doc.GetObjectPtr(id).GetRef(), entry.GetRef());
        // Entries that were there before may already be loaded, as the catalog is once a test has
        // read its Pages. Only an entry made by this loop must still be without its object.
        if (!before.count(id)) {
            EXPECT_EQ(entry.GetRef()->m_Object, nullptr);
        }
    }
    const std::vector<COS::ObjID> after = EntryIDs(doc);
    EXPECT_EQ(std::set<COS::ObjID>(after.begin(), after.end()).size(), after.size()); // no id twice
    // The list grows by exactly the low-level ids it did not have. With ids 1 to 6 and entries for
    // 1 and 4 at the start, four are new and the list ends at 2 + 4 = 6.
    EXPECT_EQ(after.size(), before.size() + std::count_if(low.begin(), low.end(), [&](const COS::ObjID& id) {
                                return before.count(id) == 0;
                            }));
    // The set is sorted, so its last element is the highest number in use and the next one is
    // free. This needs a document with at least one object, which the catalog ensures.
    const COS::ObjNo unused = *numbers.rbegin() + 1;
    EXPECT_EQ(LastCode([&] { doc.GetObjectPtr(COS::ObjID(unused, 0)); }), Code(ERR_MM_INCONSISTENCY));
    EXPECT_EQ(LastCode([&] { doc.GetObjectPtr(COS::ObjID(0, 0)); }), Code(ERR_MM_INCONSISTENCY));
    // The two refused requests must not have left an entry behind.
    EXPECT_EQ(EntryIDs(doc).size(), after.size());
}

// Pages 2, page 3 with a content stream 5, an unreferenced image 6.
PdfText StreamDocument()
{
    // Tests refer to these numbers directly, and some need 7 to be the first free one, so adding
    // an object here changes what they expect. Stream 5 decodes to "Hello" (48 65 6c 6c 6f),
    // stream 6 to the two bytes 1 and 2; the ">" ends the hexadecimal data.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>")
        .Obj(4, "<< /Producer (test) >>")
        .Stream(5, "/Filter /ASCIIHexDecode", "48656c6c6f>")
        .Stream(6, "/Type /XObject /Subtype /Image /Width 2 /Height 1 /Filter /ASCIIHexDecode", "0102>")
        .XRef("/Size 7 /Root 1 0 R /Info 4 0 R");
    return pdf;
}

// Abort answers true from the first time it is asked, so an operation that polls this monitor is
// cancelled at its first check. Show reports success, which leaves Abort as the only sign to stop.
class CancellingMonitor : public CEL::ProgressMonitor {
public:
    bool Show(long long&, long long&) override { return true; }
    void SetProgress(long long) override {}
    void Hide() override {}
    bool Abort() override { return true; }
};

// Needs the qpdf command line tool to be installed, because some variants of the test file are
// made by running it.
class TypedDocument : public AdpTest {
protected:
    // The bytes qpdf makes of `bytes` with the given options.
    std::string Qpdf(const std::string& bytes, const std::string& options)
    {
        const std::string in = TempPath("in.pdf"), out = TempPath("out.pdf");
        WriteFile(in, bytes);
        bool ok = false;
        RunCommand("qpdf " + options + " " + in + " " + out + " 2>&1", &ok);
        // A failed run is recorded with its options but does not end the test, so the read below
        // still takes place and later expectations may fail as a consequence.
        EXPECT_TRUE(ok) << options;
        return ReadFile(out);
    }
};

} // namespace

TEST_F(TypedDocument, NewDocumentHasAnEntryPerLowLevelObject)
{
    ADP::Document doc(0);
    EXPECT_TRUE(doc.m_Catalog.IsIndirect());
    EXPECT_TRUE(doc.m_DocInfo.IsIndirect());
    EXPECT_EQ(doc.m_Catalog.GetObjID(), DocumentInspector::Low(doc).GetCatalogObjID());
    EXPECT_EQ(doc.m_DocInfo.GetObjID(), DocumentInspector::Low(doc).GetDocInfoObjID());
    // Runs on a document without a source file, so the rule for entries is checked for objects
    // that exist only in memory too.
    ExpectEntriesOnFirstUse(doc);
    EXPECT_FALSE(DocumentInspector::Source(doc));
    EXPECT_EQ(doc.GetFormat().Version, 7u);
    EXPECT_TRUE(doc.GetFormat().CRTStream);
    EXPECT_TRUE(doc.m_Catalog->Pages.IsEmpty()); // a new catalog has no page tree yet

    std::string first, second;
    // Both parts of the identifier are there before the document has ever been saved.
    doc.GetID(first, second);
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(second.size(), 16u);
    // Checked before and after, so that the flag is known to come from Rebuild and not from
    // construction.
    EXPECT_FALSE(DocumentInspector::RewritePending(doc));
    doc.Rebuild();
    EXPECT_TRUE(DocumentInspector::RewritePending(doc));
}

TEST_F(TypedDocument, DocumentsAreRegisteredForTheirWholeLife)
{
    {
        // The inner scope sets the document's lifetime: stopping the layer is refused as busy
        // while it exists and must succeed right after the closing brace.
        ADP::Document doc(0);
        EXPECT_EQ(ADP::UnInitialize()[0].GetCode(), Code(ERR_OBJECT_BUSY));
    }
    ASSERT_TRUE(ADP::UnInitialize().empty());

    // Only the typed layer is stopped: the failure comes from the registration.
    ASSERT_TRUE(COS::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr, 0).empty());
    EXPECT_EQ(LastCode([] { ADP::Document doc(0); }), Code(ERR_NOT_INITIALIZED));
    EXPECT_EQ(LastCode([] { Open(COS::Testing::SimpleDocument().Text()); }), Code(ERR_NOT_INITIALIZED));
    EXPECT_TRUE(COS::UnInitialize().empty()); // no low-level document was left behind

    // The low-level layer was stopped just above, so this call has to bring up both layers before
    // a file can be opened again. Without it the cancelled opening below would fail for lack of
    // initialization and not with the aborted code.
    ASSERT_TRUE(ADP::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr).empty());
    CancellingMonitor cancel;
    EXPECT_EQ(LastCode([&] { Open(StreamDocument().Text(), COS::SecurityHandler::Ptr(), &cancel); }),
              CEL::GetErrorCodeString(CEL::aborted));
}

TEST_F(TypedDocument, OpenedFilesMakeUnloadedEntriesOnFirstUse)
{
    for (const char* name : {"pdfjs-type3-font.pdf", "pypdf-minimal-document.pdf", "pdfium-generation-numbers.pdf"}) {
        SCOPED_TRACE(name);
        // At most two, not exactly two, because a file may have no information dictionary.
        const std::unique_ptr<ADP::Document> doc = Open(ReadFile(DataFile(name)));
        // Opening makes the catalog's and the information dictionary's.
        EXPECT_LE(EntryIDs(*doc).size(), 2u);
        EXPECT_EQ(DocumentInspector::Loaded(*doc, false), 0u);
        EXPECT_TRUE(DocumentInspector::Source(*doc));
        // The arrow operator loads the catalog, which moves the count of loaded objects from 0 to
        // 1. It must still be 1 after every other object got its entry, as making an entry loads
        // nothing.
        EXPECT_FALSE(doc->m_Catalog->Pages.IsEmpty());
        EXPECT_EQ(DocumentInspector::Loaded(*doc, false), 1u);
        ExpectEntriesOnFirstUse(*doc);
        EXPECT_EQ(DocumentInspector::Loaded(*doc, false), 1u);
    }
}

TEST_F(TypedDocument, ObjectStreamsAreReadButNeverEntries)
{
    // In this mode qpdf packs objects that are not streams into object streams, and such a file
    // needs a cross-reference stream to locate them.
    const std::string bytes = Qpdf(StreamDocument().Text(), "--object-streams=generate");
    const std::unique_ptr<ADP::Document> doc = Open(bytes);
    ExpectEntriesOnFirstUse(*doc);
    const std::set<COS::ObjNo> numbers = [&] {
        std::set<COS::ObjNo> s;
        for (const COS::ObjID& id : LowLevelIDs(*doc))
            s.insert(id.objNo);
        return s;
    }();
    // qpdf renumbers; find the page tree through the catalog.
    TestDictPtr pages = doc->GetObjectPtr(doc->m_Catalog->Pages.GetObjID());
    EXPECT_EQ(pages->Text("Type"), "Pages");

    // Every other number of the file is an object stream or the
    // cross-reference stream, which no load may reach.
    std::size_t hidden = 0;
    // The upper bound allows for one object stream and one cross-reference stream on top of the
    // visible objects. With five visible objects the loop runs from 1 to 7 and meets two numbers
    // that are not in the set.
    for (COS::ObjNo n = 1; n <= numbers.size() + 2; ++n) {
        if (numbers.count(n))
            continue;
        ++hidden;
        // The two ways of asking differ: by id the number is refused at once, while by reference
        // it gets an entry like a dangling reference would, and the failure comes only when the
        // handle is used.
        EXPECT_EQ(LastCode([&] { doc->GetObjectPtr(COS::ObjID(n, 0)); }), Code(ERR_MM_INCONSISTENCY)) << n;
        TestStreamPtr structure = doc->GetObjectPtr(Ref(n));
        EXPECT_EQ(LastCode([&] { structure.operator->(); }), Code(ERR_PDF_STRUCTURE)) << n;
    }
    // Guards against a loop that found nothing to check, which would pass without testing
    // anything.
    EXPECT_GE(hidden, 2u);
}

TEST_F(TypedDocument, EncryptedFilesKeepTheirHandler)
{
    // The options set the user password "user", the owner password "owner" and a 128-bit key with
    // AES; the final "--" ends the encryption options, so that the file names after it are not
    // taken for some of them.
    const std::string bytes =
        Qpdf(StreamDocument().Text(), "--encrypt user owner 128 --use-aes=y --");
    const COS::SecurityHandler::Ptr handler(new COS::StandardSecurityHandler("user"));
    const std::unique_ptr<ADP::Document> doc = Open(bytes, handler);
    // The document must hold the very handler it was given, both as the one from the file and as
    // the current one, not an equal copy.
    EXPECT_EQ(DocumentInspector::SavedHandler(*doc), handler);
    EXPECT_EQ(DocumentInspector::Handler(*doc), handler);
    TestStreamPtr content = doc->GetObjectPtr(Ref(5));
    // Getting this text takes both decryption and decoding of the stream, so it shows that the
    // handler is really used for loading.
    EXPECT_EQ(content->m_Data.Get(), "Hello");

    // Without a handler the opening itself fails; the error is not put off until an object is
    // loaded.
    EXPECT_EQ(LastCode([&] { Open(bytes); }), Code(ERR_PDF_NO_SEC_HANDLER));
}

TEST_F(TypedDocument, UnencryptedFilesDropAGivenHandler)
{
    // The same kind of handler that opens the encrypted file. Here it has nothing to decrypt, and
    // both handler slots must end up empty.
    const COS::SecurityHandler::Ptr handler(new COS::StandardSecurityHandler("user"));
    const std::unique_ptr<ADP::Document> doc = Open(StreamDocument().Text(), handler);
    EXPECT_FALSE(DocumentInspector::SavedHandler(*doc));
    EXPECT_FALSE(DocumentInspector::Handler(*doc));
}

TEST_F(TypedDocument, ReferencesFindTheirEntryOrAppendOne)
{
    const std::unique_ptr<ADP::Document> doc = Open(StreamDocument().Text());
    const std::size_t opened = DocumentInspector::Entries(*doc).size();
    const ADP::Memory::ObjRepPtr existing = doc->GetObjectPtr(Ref(3));
    // Asking by reference and asking by id lead to one record, so the list grows by one entry for
    // the two calls.
    EXPECT_EQ(existing.GetRef(), doc->GetObjectPtr(COS::ObjID(3, 0)).GetRef());
    const std::size_t size = DocumentInspector::Entries(*doc).size();
    EXPECT_EQ(size, opened + 1); // made on first use

    // The file has no object 40, yet a reference to it gets an entry, since a file may contain
    // dangling references. Asking by id, as for 41 below, is an error instead.
    const ADP::Memory::ObjRepPtr missing = doc->GetObjectPtr(Ref(40));
    EXPECT_EQ(DocumentInspector::Entries(*doc).size(), size + 1);
    EXPECT_EQ(doc->GetObjectPtr(Ref(40)).GetRef(), missing.GetRef());
    EXPECT_EQ(DocumentInspector::Entries(*doc).size(), size + 1);
    // The temporary handle from the repeated request is gone by now and must have given its count
    // back.
    EXPECT_EQ(missing.GetRef()->m_RefCount, 2); // the entry and `missing`

    // A null pointer, a name, a null object and an integer: none is a reference, so each gives an
    // empty handle without an error and without a new entry. Object number 0, by contrast, comes
    // as a reference but is not a valid one, and throws.
    const COS::ConstObjectPtr notReferences[] = {
        COS::ConstObjectPtr(), COS::ConstObjectPtr(new COS::Object("Name", true)),
        COS::ConstObjectPtr(new COS::Object(nullptr)), COS::ConstObjectPtr(new COS::Object(5LL))};
    for (const COS::ConstObjectPtr& value : notReferences)
        EXPECT_TRUE(doc->GetObjectPtr(value).IsEmpty());
    EXPECT_EQ(DocumentInspector::Entries(*doc).size(), size + 1);
    EXPECT_EQ(LastCode([&] { doc->GetObjectPtr(Ref(0)); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { doc->GetObjectPtr(COS::ObjID(41, 0)); }), Code(ERR_MM_INCONSISTENCY));

    // A handle for an object the file lacks fails when used; the current-form
    // query returns the failure instead.
    TestDictPtr handle = missing;
    EXPECT_EQ(LastCode([&] { handle.operator->(); }), Code(ERR_PDF_STRUCTURE));
    COS::ObjectPtr out;
    // This overload returns its errors as a list, and an empty list means success. On failure the
    // output pointer stays null.
    EXPECT_FALSE(doc->GetCOSObject(*Ref(40), out).empty());
    EXPECT_FALSE(out);
    EXPECT_EQ(doc->GetCOSObject(COS::Object(3LL), out)[0].GetCode(), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { doc->GetCOSObject(COS::ObjID(0, 0), true); }), Code(ERR_WRONG_PARAM));
}

TEST_F(TypedDocument, CurrentFormsShowUnsavedChangesWhereverTheyLive)
{
    const std::unique_ptr<ADP::Document> doc = Open(StreamDocument().Text());
    TestDictPtr page = doc->GetObjectPtr(Ref(3));
    page.MarkModified();
    page->Set("Rotate", 90);

    COS::ObjectPtr out;
    ASSERT_TRUE(doc->GetCOSObject(*Ref(3), out).empty());
    // The three queries must agree on the unsaved value, although the file itself has no Rotate
    // entry in object 3.
    EXPECT_EQ(out->dictionary.Get("Rotate")->text, "90");
    EXPECT_EQ(doc->GetObject(COS::ObjID(3, 0))->dictionary.Get("Rotate")->text, "90");
    EXPECT_EQ(doc->ReadIndirectObject(COS::ObjID(3, 0))->dictionary.Get("Rotate")->text, "90");

    // Unloaded into the temporary store: read from there, and left there.
    doc->Swap(DocumentInspector::EntryOf(*doc, page));
    EXPECT_EQ(page.GetRef()->m_Object, nullptr);
    // Twice, because a first read that took the stored form away would still succeed, and only the
    // second would show the loss.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(doc->GetCOSObject(*Ref(3), out).empty());
        EXPECT_EQ(out->dictionary.Get("Rotate")->text, "90");
    }
    EXPECT_TRUE(DocumentInspector::Store(*doc).CheckIfIndirectObjectExists(COS::ObjID(3, 0)));
    ASSERT_TRUE(doc->GetCOSObjectSkeleton(COS::ObjID(3, 0), out).empty());
    EXPECT_EQ(out->dictionary.Get("Rotate")->text, "90");
    // Using the handle loads the page back into memory, which also removes the stored form. From
    // here on the object in memory is the only copy of the change, and the last line reads it once
    // more after the store has let go of it.
    EXPECT_EQ(page->Text("Rotate"), "90");
    EXPECT_FALSE(DocumentInspector::Store(*doc).CheckIfIndirectObjectExists(COS::ObjID(3, 0)));
    EXPECT_EQ(page->Text("Rotate"), "90");
}

TEST_F(TypedDocument, SkeletonsOfCleanStreamsCarryNoData)
{
    const std::unique_ptr<ADP::Document> doc = Open(StreamDocument().Text());
    COS::ObjectPtr out;
    // For an unmodified stream the skeleton gives the dictionary and leaves out the data, so the
    // dictionary can be examined at lower cost. An empty text here does not mean that the stream
    // is empty.
    ASSERT_TRUE(doc->GetCOSObjectSkeleton(*Ref(6), out).empty());
    EXPECT_EQ(out->type, COS::Object::Stream);
    EXPECT_TRUE(out->text.empty());
    EXPECT_EQ(out->dictionary.Get("Width")->text, "2");
    EXPECT_EQ(doc->GetCOSObjectSkeleton(COS::Object(nullptr), out)[0].GetCode(), Code(ERR_WRONG_PARAM));

    // Modified: the full form.
    TestStreamPtr image = doc->GetObjectPtr(Ref(6));
    // Marking is enough: nothing is changed, yet the skeleton query now answers with data.
    image.MarkModified();
    ASSERT_TRUE(doc->GetCOSObjectSkeleton(COS::ObjID(6, 0), out).empty());
    EXPECT_FALSE(out->text.empty());

    // The decoded current form of a stream comes without its filter.
    ASSERT_TRUE(doc->GetCOSObject(*Ref(5), out).empty());
    EXPECT_EQ(out->text, "Hello");
    EXPECT_FALSE(out->dictionary.Get("Filter"));
    ASSERT_TRUE(doc->GetCOSObject(*Ref(6), out).empty());
    EXPECT_EQ(out->text, std::string("\x01\x02"));
    EXPECT_FALSE(out->dictionary.Get("Filter"));
    // Passing false keeps the data encoded: five characters, "0102>", in place of the two bytes
    // the decoded form gives.
    EXPECT_EQ(doc->GetCOSObject(COS::ObjID(6, 0), false)->text, "0102>");
}

TEST_F(TypedDocument, NewObjectsBecomeIndirectForEveryHandle)
{
    ADP::Document doc(0);
    TestDictPtr object(new TestDict());
    // Made while the object is still direct. Both handles share one record, so making the object
    // indirect through one of them must show through the other.
    const TestDictPtr alias = object;
    object->Set("N", 1);
    doc.AddNewObject(object);
    EXPECT_TRUE(alias.IsIndirect());
    EXPECT_TRUE(alias.GetObjID().IsValid());
    EXPECT_TRUE(alias.GetRef()->m_Modified);
    EXPECT_EQ(alias.GetRef()->m_TimeStamp, 0u);
    EXPECT_EQ(doc.GetObjectPtr(alias.GetObjID()).GetRef(), alias.GetRef());
    EXPECT_EQ(doc.GetObject(alias.GetObjID())->dictionary.Get("N")->text, "1");

    // An object that is already indirect cannot be added a second time. An empty handle fails too,
    // but with a different code.
    EXPECT_EQ(LastCode([&] { doc.AddNewObject(object); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { doc.AddNewObject(TestDictPtr()); }), Code(ERR_MM_GENERAL_FAILURE));

    // Without an argument the call only reserves a number: its entry has no object and is not
    // marked as modified, unlike that of an object added with its content.
    const COS::ObjID reserved = doc.AddNewObject();
    EXPECT_NE(reserved, alias.GetObjID());
    const ADP::Memory::ObjRepPtr entry = doc.GetObjectPtr(reserved);
    EXPECT_EQ(entry.GetRef()->m_Object, nullptr);
    EXPECT_FALSE(entry.GetRef()->m_Modified);
}

TEST_F(TypedDocument, DeletedObjectsKeepTheirEntryButNoLongerLoad)
{
    const std::unique_ptr<ADP::Document> doc = Open(StreamDocument().Text());
    // Three refusals: a direct object, an empty handle and the catalog, which the document cannot
    // do without. The catalog must still be usable afterwards.
    EXPECT_EQ(LastCode([&] { doc->DeleteObject(TestDictPtr(new TestDict())); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { doc->DeleteObject(TestDictPtr()); }), Code(ERR_MM_GENERAL_FAILURE));
    EXPECT_EQ(LastCode([&] { doc->DeleteObject(doc->m_Catalog); }), Code(ERR_WRONG_PARAM));
    EXPECT_FALSE(doc->m_Catalog->Pages.IsEmpty());

    TestDictPtr page = doc->GetObjectPtr(Ref(3));
    page.MarkModified();
    const std::size_t size = DocumentInspector::Entries(*doc).size();
    doc->DeleteObject(page);
    // The object is destroyed although a handle to it is still held; the handle keeps only the
    // record alive. The modified mark goes as well, so that no later step takes the record for one
    // with unsaved content.
    EXPECT_EQ(Counters::live, 0);
    EXPECT_FALSE(page.GetRef()->m_Modified);
    EXPECT_EQ(DocumentInspector::Entries(*doc).size(), size);
    EXPECT_EQ(LastCode([&] { page.operator->(); }), Code(ERR_PDF_STRUCTURE));

    // A modified object parked in the store loses its stored form.
    TestDictPtr pages = doc->GetObjectPtr(Ref(2));
    pages.MarkModified();
    // Swapping a modified object moves its content to the temporary store, so deletion has to
    // clear that place too, not just memory.
    doc->Swap(DocumentInspector::EntryOf(*doc, pages));
    doc->DeleteObject(pages);
    EXPECT_FALSE(DocumentInspector::Store(*doc).CheckIfIndirectObjectExists(COS::ObjID(2, 0)));

    // A handle of another document is refused before anything is deleted.
    const std::unique_ptr<ADP::Document> other = Open(StreamDocument().Text());
    // Both documents have an object 4, so the number alone cannot tell them apart. Going by it
    // would delete this document's own information dictionary, which the last line shows to be
    // intact.
    TestDictPtr foreign = other->GetObjectPtr(Ref(4));
    EXPECT_EQ(LastCode([&] { doc->DeleteObject(foreign); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(doc->GetObject(COS::ObjID(4, 0))->dictionary.Get("Producer")->text, "test");
}

TEST_F(TypedDocument, HandlesMayOutliveTheirDocument)
{
    TestDictPtr page;
    {
        const std::unique_ptr<ADP::Document> doc = Open(StreamDocument().Text());
        page = doc->GetObjectPtr(Ref(3));
        // Reading a key loads the page, so that there is a live object for the document's
        // destructor to deal with.
        page->Text("Type");
        EXPECT_EQ(Counters::live, 1);
    }
    // The document destroys the objects it loaded and gives up its share of the record. The handle
    // is then the only owner, and clearing it must work with the document already gone.
    EXPECT_EQ(Counters::live, 0);
    EXPECT_EQ(page.GetRef()->m_Object, nullptr);
    EXPECT_EQ(page.GetRef()->m_RefCount, 1);
    page = TestDictPtr();
}

TEST_F(TypedDocument, ANewNumberMetEarlierByAReferenceKeepsOneRecord)
{
    const std::unique_ptr<ADP::Document> doc = Open(StreamDocument().Text());
    // Number 7 is the next one the low-level document hands out.
    doc->GetObjectPtr(Ref(7));
    TestDictPtr object(new TestDict());
    doc->AddNewObject(object);
    // The temporary handle above is gone, so only the entry still knew number 7. The new object
    // may take the number, and the lookup must find the object's own record, not the one the
    // reference made earlier.
    ASSERT_EQ(object.GetObjID(), COS::ObjID(7, 0));
    EXPECT_EQ(doc->GetObjectPtr(Ref(7)).GetRef(), object.GetRef());

    // A held handle keeps its number (a dangling reference in the file): the
    // new object gets the next one, at the first try.
    const TestDictPtr held = doc->GetObjectPtr(Ref(8));
    EXPECT_EQ(doc->AddNewObject(), COS::ObjID(9, 0));
    EXPECT_EQ(doc->GetObjectPtr(Ref(8)).GetRef(), held.GetRef());
    // The same holds for an object added with content: 8 is still held and 9 has just been
    // reserved, which leaves 10.
    TestDictPtr next(new TestDict());
    doc->AddNewObject(next);
    EXPECT_EQ(next.GetObjID(), COS::ObjID(10, 0));
}

TEST_F(TypedDocument, StandInDictionariesWriteBackWhatTheyRead)
{
    PdfText pdf;
    // The keys Custom and Unmodelled stand for entries the typed classes may not know. They have
    // to survive loading and saving, or rewriting a document would drop them.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Custom [1 (two) /Three] >>")
        .Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .Obj(3, "<< /Title (T) /Unmodelled << /A 1 >> >>")
        .Obj(4, "<< /Type /Sig /Filter /Adobe.PPKLite /Contents <0102> >>")
        .Stream(5, "", "data")
        .XRef("/Size 6 /Root 1 0 R /Info 3 0 R");
    const std::unique_ptr<ADP::Document> doc = Open(pdf.Text());
    // The right side is fetched with false, so the typed output is compared with the object in its
    // undecoded form.
    EXPECT_TRUE(doc->m_Catalog->SaveSerialize()->IsEqual(*doc->GetCOSObject(COS::ObjID(1, 0), false)));
    EXPECT_TRUE(doc->m_DocInfo->SaveSerialize()->IsEqual(*doc->GetCOSObject(COS::ObjID(3, 0), false)));
    ADP::Dictionary_SignaturePtr signature = doc->GetObjectPtr(Ref(4));
    EXPECT_TRUE(signature->SaveSerialize()->IsEqual(*doc->GetCOSObject(COS::ObjID(4, 0), false)));

    // Turning a reference to a stream into a dictionary handle succeeds, because the type is
    // checked only when the object is loaded on first use.
    ADP::Dictionary_SignaturePtr notDictionary = doc->GetObjectPtr(Ref(5));
    EXPECT_EQ(LastCode([&] { notDictionary.operator->(); }), Code(ERR_PDF_SYNTAX));
    // Building from a null object is an error, whereas a default-constructed catalog is valid and
    // already serializes as a dictionary.
    EXPECT_EQ(LastCode([&] { ADP::Dictionary_Catalog(*doc, COS::ConstObjectPtr()); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(ADP::Dictionary_Catalog().SaveSerialize()->type, COS::Object::Dictionary);
}
