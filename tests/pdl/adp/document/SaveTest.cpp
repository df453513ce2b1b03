// Saving the typed document: incremental updates in place and into other
// streams, full rewrites after Rebuild and after encryption changes, saves
// that change nothing, signing, thousands of changed streams, and saves that
// fail on the way. Results are read back by qpdf and by a fresh document.
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "pdl/adp/TestTypedClasses.h"
#include "pdl/adp/TypedSaveSupport.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"
#include "pdl/cos/SignatureTestSupport.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::DocumentInspector;
using COS::Testing::DataFile;
using ADP::Memory::SwapablePtr;

namespace {

// Object texts as qpdf shows them, by "number/generation".
std::map<std::string, std::string> ObjectTexts(const std::string& path, const std::string& password = "")
{
    // The leading blank lets the option be put into both commands as it is; without a password
    // nothing is added.
    const std::string pw = password.empty() ? std::string() : " --password=" + password;
    std::map<std::string, std::string> texts;
    std::istringstream xref(Qpdf("--show-xref" + pw + " " + path));
    std::string line;
    while (std::getline(xref, line)) {
        const std::size_t colon = line.find(':');
        const std::size_t slash = line.find('/');
        // Only lines that begin with an identifier pass. For "5/0: uncompressed" the slash is at 1
        // and the colon at 3, so the key is "5/0" and qpdf is asked for object 5,0. A slash behind
        // the colon belongs to other text.
        if (colon == std::string::npos || slash == std::string::npos || slash > colon)
            continue;
        const std::string id = line.substr(0, colon);
        texts[id] = Qpdf("--show-object=" + id.substr(0, slash) + "," + id.substr(slash + 1) + pw + " " + path);
    }
    return texts;
}

// Object numbers whose text differs, among the objects of `before`.
std::set<std::string> Changed(const std::map<std::string, std::string>& before,
                              const std::map<std::string, std::string>& after)
{
    // Walks `before` only: an object that has vanished counts as changed, one that was added is
    // not reported. Tests that add objects therefore check those on their own.
    std::set<std::string> changed;
    for (const auto& object : before) {
        const auto found = after.find(object.first);
        if (found == after.end() || found->second != object.second)
            changed.insert(object.first);
    }
    return changed;
}

// Also true when both texts are equal. Used on a saved file it shows that the old bytes are
// untouched, not that something was appended.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The first page of a document, found through its catalog.
TestDictPtr FirstPage(ADP::Document& doc)
{
    // Takes the first kid as it is, so the root of the page tree must have one and it must be a
    // page, not a further tree node.
    TestDictPtr pages = doc.GetObjectPtr(doc.m_Catalog->Pages.GetObjID());
    return TestDictPtr(doc.GetObjectPtr(pages->m_Object.dictionary.Get("Kids")->array[0]));
}

// The documents here work on real files, because saving in place needs a stream that can be
// written again and qpdf needs a path to read the result from.
class TypedSave : public AdpTest {
protected:
    // A copy of `bytes` on disk.
    std::string Place(const std::string& name, const std::string& bytes)
    {
        // Loops use the same name on each pass, so a pass starts from the given bytes and not from
        // what the pass before has saved. The earlier document is destroyed by then, as it is
        // local to the loop body.
        const std::string path = TempPath(name);
        WriteFile(path, bytes);
        return path;
    }
    // `readOnly` applies to the stream, not to the document: such a document can be edited and
    // saved into another stream, but Save in place is refused with ERR_FILE_READ_ONLY.
    static std::unique_ptr<ADP::Document> OpenFile(const std::string& path, std::size_t undoLimit = 0,
                                                   COS::SecurityHandler::Ptr handler = COS::SecurityHandler::Ptr(),
                                                   bool readOnly = false)
    {
        return std::unique_ptr<ADP::Document>(
            new ADP::Document(FileStream(path, readOnly), handler, undoLimit, nullptr));
    }
    // Makes a new handler at each call. The passwords and the permission value 0x0F3C are repeated
    // in the tests that read the result, so they have to be changed together.
    static COS::SecurityHandler::Ptr Encrypting()
    {
        return COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler(
            "user", "owner", 0x0F3C, true, true, true, COS::StandardSecurityHandler::Maximum));
    }
};

TEST_F(TypedSave, IncrementalSavesAppendExactlyTheChanges)
{
    // The same edit runs over files of different structure. Object numbers differ between them, so
    // the test asks the handles for their identifiers instead of naming numbers.
    const std::pair<const char*, std::string> files[] = {
        {"table", SmallDocument().Text()},
        {"object streams", ReadFile(DataFile("pypdf-minimal-document.pdf"))},
        {"generations", ReadFile(DataFile("pdfium-generation-numbers.pdf"))},
        {"type 3 font", ReadFile(DataFile("pdfjs-type3-font.pdf"))},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        // An untouched copy, since qpdf can show the state before the edit only from a file and
        // the other one is saved in place.
        const std::string original = Place("original.pdf", file.second);
        const std::string path = Place("edited.pdf", file.second);
        std::unique_ptr<ADP::Document> doc = OpenFile(path, 2);
        doc->TakeSnapshot();

        TestDictPtr page = FirstPage(*doc);
        TestDictPtr extra(new TestDict());
        extra->Set("Extra", 5);
        // Comes before the edit of the page, because the reference stored there is made from the
        // number the new object has after this call.
        doc->AddNewObject(extra);
        page.MarkModified();
        page->Set("Rotate", 90);
        page->m_Object.dictionary.Set("X", Reference(extra.GetObjID()));
        EXPECT_TRUE(doc->IsModified());
        doc->Save(nullptr);

        EXPECT_FALSE(doc->IsModified());
        // The snapshot taken above is gone: a save ends the undo steps.
        EXPECT_EQ(doc->GetUndoSteps(), 0u);
        const std::string saved = ReadFile(path);
        // An incremental update leaves the bytes of the old file alone, so the whole input must be
        // found again at the start of the result.
        EXPECT_TRUE(StartsWith(saved, file.second));
        EXPECT_TRUE(QpdfChecks(path));
        const std::string pageID = std::to_string(page.GetObjID().objNo) + "/" + std::to_string(page.GetObjID().genNo);
        // The added object does not appear here, because Changed looks only at objects the
        // original already had; its text is checked below.
        EXPECT_EQ(Changed(ObjectTexts(original), ObjectTexts(path)), std::set<std::string>{pageID});
        const std::string pageText = QpdfObject(path, page.GetObjID());
        EXPECT_NE(pageText.find("/Rotate 90"), std::string::npos) << pageText;
        EXPECT_NE(pageText.find("/X " + std::to_string(extra.GetObjID().objNo) + " 0 R"), std::string::npos);
        EXPECT_EQ(QpdfObject(path, extra.GetObjID().objNo), "<< /Extra 5 >>\n");

        // Nothing left to save: nothing is appended.
        doc->Save(nullptr);
        EXPECT_EQ(ReadFile(path), saved);
    }
}

TEST_F(TypedSave, SaveToCopiesTheFileAndTheTargetBecomesTheSource)
{
    const std::string bytes = SmallDocument().Text();
    const std::string source = Place("source.pdf", bytes);
    const std::string target = Place("target.pdf", "former content of the target");
    std::unique_ptr<ADP::Document> doc = OpenFile(source);

    // Three targets are refused: no stream, the stream the document is reading from, and one that
    // cannot be written. The source file must come through all three unchanged.
    EXPECT_EQ(LastCode([&] { doc->SaveTo(IO::Stream::Ptr(), nullptr); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { doc->SaveTo(DocumentInspector::Source(*doc), nullptr); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { doc->SaveTo(FileStream(target, true), nullptr); }), Code(ERR_FILE_READ_ONLY));
    EXPECT_EQ(ReadFile(source), bytes);

    TestDictPtr five = doc->GetObjectPtr(Ref(5));
    five.MarkModified();
    five->Set("A", 1);
    // Kept in a variable so that the document's source can be compared with this very stream after
    // the save.
    const IO::Stream::Ptr stream = FileStream(target);
    doc->SaveTo(stream, nullptr);
    EXPECT_EQ(DocumentInspector::Source(*doc), stream);
    EXPECT_EQ(ReadFile(source), bytes);
    const std::string first = ReadFile(target);
    // The target's former content is replaced: it now begins with a full copy of the source file,
    // followed by the update.
    EXPECT_TRUE(StartsWith(first, bytes));
    EXPECT_TRUE(QpdfChecks(target));

    five.MarkModified();
    five->Set("A", 2);
    doc->Save(nullptr);
    // This Save went to the target, which has become the source, and appended a second update
    // behind the first. The file the document was opened from still has its first bytes.
    EXPECT_TRUE(StartsWith(ReadFile(target), first));
    EXPECT_EQ(QpdfObject(target, 5), "<< /A 2 >>\n");
    EXPECT_EQ(ReadFile(source), bytes);

    // Into memory, from a read-only source.
    std::unique_ptr<ADP::Document> readOnly = OpenFile(source, 0, COS::SecurityHandler::Ptr(), true);
    // The refused Save leaves the document usable. As nothing was changed, the copy made next
    // equals the file byte for byte.
    EXPECT_EQ(LastCode([&] { readOnly->Save(nullptr); }), Code(ERR_FILE_READ_ONLY));
    std::string memory;
    readOnly->SaveTo(IO::Stream::Ptr(new IO::StringBuffer(memory)), nullptr);
    EXPECT_EQ(memory, bytes);
}

TEST_F(TypedSave, NewDocumentsAreSavedToATargetFirst)
{
    ADP::Document doc(0);
    // A new document counts as modified before anything is put into it, as no file holds it yet.
    // For the same reason Save has nowhere to write and is refused until SaveTo has given it a
    // stream.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(LastCode([&] { doc.Save(nullptr); }), Code(ERR_NOT_INITIALIZED));
    BuildPages(doc);
    const std::string path = TempPath("new.pdf");
    doc.SaveTo(NewFileStream(path), nullptr);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_TRUE(StartsWith(ReadFile(path), "%PDF-1.7"));

    // From here the document has a file behind it, so the next Save appends to what SaveTo wrote
    // instead of writing everything again.
    const std::string first = ReadFile(path);
    TestDictPtr page = FirstPage(doc);
    page.MarkModified();
    page->Set("Rotate", 180);
    doc.Save(nullptr);
    EXPECT_TRUE(StartsWith(ReadFile(path), first));
    EXPECT_NE(QpdfObject(path, page.GetObjID().objNo).find("/Rotate 180"), std::string::npos);
    EXPECT_TRUE(QpdfChecks(path));
}

TEST_F(TypedSave, RebuildRewritesAsPdf17KeepingNumbersAndIdentifiers)
{
    // Stream 5 has generation 2, so a rewrite that reset generations would break the page's
    // /Contents reference. The two identifiers differ, so exchanging them or copying one over the
    // other would be noticed.
    PdfText withIDs;
    withIDs.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 2 R >>")
        .Obj(4, "<< /Producer (test) >>")
        .Stream(5, "/Filter /ASCIIHexDecode", "48656c6c6f>", 2)
        .XRef("/Size 6 /Root 1 0 R /Info 4 0 R /ID [<00112233445566778899aabbccddeeff> "
              "<ffeeddccbbaa99887766554433221100>]");
    for (const std::string& bytes : {withIDs.Text(), ReadFile(DataFile("pdfium-generation-numbers.pdf"))}) {
        const std::string original = Place("original.pdf", bytes);
        const std::string path = Place("rebuilt.pdf", bytes);
        std::unique_ptr<ADP::Document> doc = OpenFile(path);
        std::string first, second;
        // Both strings may stay empty, as not every file has identifiers; the comparison further
        // down is then left out.
        doc->GetID(first, second);
        const COS::ObjID catalog = doc->m_Catalog.GetObjID();
        const COS::ObjID info = doc->m_DocInfo.GetObjID();
        std::vector<COS::ObjID> ids;
        // Collected before the rewrite, so the list is that of the input and a number lost on the
        // way is noticed.
        DocumentInspector::Low(*doc).GetExistingIndirectObjects(ids, 0, 0);

        doc->Rebuild(); // nothing else changed
        EXPECT_TRUE(doc->IsModified());
        doc->Save(nullptr);
        EXPECT_FALSE(doc->IsModified());
        // Two states have to end with the save: the modified flag and the pending rewrite. If the
        // second stayed, the next Save would write the whole file again.
        EXPECT_FALSE(DocumentInspector::RewritePending(*doc));

        const std::string saved = ReadFile(path);
        EXPECT_TRUE(StartsWith(saved, "%PDF-1.7"));
        // The rewrite ends in a cross-reference stream, whatever form the input had.
        EXPECT_NE(saved.find("/Type /XRef"), std::string::npos);
        EXPECT_TRUE(QpdfChecks(path));
        // Every object under its number and generation, unchanged but for the
        // catalog's version and the producer.
        const std::map<std::string, std::string> before = ObjectTexts(original), after = ObjectTexts(path);
        // Guards the loop below, which would pass without comparing anything if the list were
        // empty.
        ASSERT_FALSE(ids.empty());
        for (const COS::ObjID& id : ids) {
            const std::string key = std::to_string(id.objNo) + "/" + std::to_string(id.genNo);
            // Asserted rather than expected, because `after.at(key)` below would throw for a
            // missing object.
            ASSERT_TRUE(after.count(key)) << key;
            if (id == catalog || id == info)
                continue;
            // Streams that had no filter are compressed now: their data counts.
            if (StartsWith(before.at(key), "Object is stream"))
                EXPECT_EQ(QpdfObject(path, id, true), QpdfObject(original, id, true)) << key;
            else
                EXPECT_EQ(after.at(key), before.at(key)) << key;
        }
        std::unique_ptr<ADP::Document> reread = OpenBytes(saved, 0);
        std::string firstAfter, secondAfter;
        reread->GetID(firstAfter, secondAfter);
        if (!first.empty()) {
            EXPECT_EQ(firstAfter, first);
            EXPECT_EQ(secondAfter, second);
        }
        EXPECT_EQ(reread->m_Catalog.GetObjID(), catalog);
        EXPECT_EQ(reread->m_DocInfo.GetObjID(), info);
    }
}

TEST_F(TypedSave, EncryptionChangesAreFullRewrites)
{
    const std::string path = Place("doc.pdf", SmallDocument("1.7").Text());
    std::unique_ptr<ADP::Document> doc = OpenFile(path);
    // Permissions belong to a security handler, so asking for them without one is an error and not
    // an answer of "everything allowed".
    EXPECT_EQ(LastCode([&] { doc->GetPermissions(); }), Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));
    // The result tells whether anything changes: removing encryption from a plain document gives
    // false, and so does setting the handler that is already set.
    EXPECT_FALSE(doc->EncryptDecrypt(COS::SecurityHandler::Ptr()));

    const COS::SecurityHandler::Ptr handler = Encrypting();
    EXPECT_TRUE(doc->EncryptDecrypt(handler));
    EXPECT_FALSE(doc->EncryptDecrypt(handler));
    EXPECT_TRUE(doc->IsEncrypted());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPermissions(), 0x0F3Cu);
    // The handler set above reaches the file only with this save; until then the document counts
    // as modified.
    doc->Save(nullptr);
    EXPECT_FALSE(doc->IsModified());

    bool ok = false;
    // qpdf answers through its exit status: success means encrypted. That is why `ok` is checked
    // and the output is ignored.
    Qpdf("--is-encrypted " + path, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(QpdfChecks(path, "user"));
    EXPECT_TRUE(StartsWith(ReadFile(path), "%PDF-1.7"));
    // A separate handler that knows just the user password, so the file is opened as a reader
    // would open it and not with the keys the saving handler already holds.
    const COS::SecurityHandler::Ptr opening(new COS::StandardSecurityHandler("user"));
    std::unique_ptr<ADP::Document> reread = OpenBytes(ReadFile(path), 0, opening);
    TestStreamPtr stream = reread->GetObjectPtr(Ref(6));
    EXPECT_EQ(stream->m_Data.Get(), "Hello");

    // The document now works on the encrypted file; an edit is incremental.
    TestDictPtr five = doc->GetObjectPtr(Ref(5));
    five.MarkModified();
    five->Set("A", 3);
    // Taken after the rewrite and before the edit, to show that the next save appends to the
    // encrypted bytes and does not encrypt everything anew.
    const std::string encrypted = ReadFile(path);
    doc->Save(nullptr);
    EXPECT_TRUE(StartsWith(ReadFile(path), encrypted));
    EXPECT_EQ(QpdfObject(path, 5, false, "user"), "<< /A 3 >>\n");

    // And back to no encryption.
    EXPECT_TRUE(doc->EncryptDecrypt(COS::SecurityHandler::Ptr()));
    EXPECT_FALSE(doc->IsEncrypted());
    doc->Save(nullptr);
    // The same query must now fail, as the file is plain again.
    Qpdf("--is-encrypted " + path, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(QpdfChecks(path));
    // The edit made while the file was encrypted is carried over into the plain rewrite.
    EXPECT_EQ(QpdfObject(path, 5), "<< /A 3 >>\n");
}

TEST_F(TypedSave, AHandlerChangeKeepsAPendingRewriteForTheNextSave)
{
    const std::string path = Place("doc.pdf", SmallDocument().Text());
    std::unique_ptr<ADP::Document> doc = OpenFile(path);
    // Two reasons for a rewrite come together here, and one save settles only one of them. The
    // first Save applies the handler and leaves the request of Rebuild pending, so the document is
    // still modified; the second Save clears it.
    doc->EncryptDecrypt(Encrypting());
    doc->Rebuild();
    doc->Save(nullptr);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(DocumentInspector::RewritePending(*doc));
    doc->Save(nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(QpdfChecks(path, "user"));
}

TEST_F(TypedSave, SavesThatChangeNothingAppendNothingAndEndAllSteps)
{
    const std::string bytes = SmallDocument().Text();
    const std::string path = Place("doc.pdf", bytes);
    std::unique_ptr<ADP::Document> doc = OpenFile(path, 3);
    doc->TakeSnapshot();
    doc->TakeSnapshot();
    doc->Save(nullptr);
    EXPECT_EQ(ReadFile(path), bytes);
    // Both snapshots are ended although the save had nothing to write. Callers cannot rely on undo
    // steps across a save, even an empty one.
    EXPECT_EQ(doc->GetUndoSteps(), 0u);

    // A change undone with its redo step kept: nothing to write, no step left.
    doc->TakeSnapshot();
    TestDictPtr five = doc->GetObjectPtr(Ref(5));
    five.MarkModified();
    five->Set("A", 1);
    // The argument keeps a redo step. The document is back at the state of the file and so not
    // modified, yet the step still exists until the save ends it.
    doc->Undo(true);
    EXPECT_FALSE(doc->IsModified());
    doc->Save(nullptr);
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_EQ(doc->GetUndoSteps(), 0u);
    EXPECT_EQ(doc->GetRedoSteps(), 0u);

    // Into another stream: a copy of the file.
    std::string memory;
    doc->SaveTo(IO::Stream::Ptr(new IO::StringBuffer(memory)), nullptr);
    EXPECT_EQ(memory, bytes);
}

TEST_F(TypedSave, FailedSavesLeaveTheFileAsItWas)
{
    // Both ways of writing have to survive a failure: the update appended to the file and the
    // complete new file.
    struct Case {
        const char* name;
        bool rebuild;
    };
    for (const Case& c : {Case{"incremental", false}, Case{"full rewrite", true}}) {
        SCOPED_TRACE(c.name);
        const std::string bytes = SmallDocument().Text();
        const std::string path = Place("doc.pdf", bytes);
        std::unique_ptr<ADP::Document> doc = OpenFile(path, 2);
        doc->TakeSnapshot();
        // The page comes before object 5 in the entry list: it is written
        // before the failure.
        TestDictPtr page = doc->GetObjectPtr(Ref(3));
        page.MarkModified();
        page->Set("Rotate", 90);
        // Writing an object of this type fails with ERR_FILE_IO while its dictionary has the key
        // "Fail". Erasing the key later makes the same object writable again.
        FailingDictPtr five = doc->GetObjectPtr(Ref(5));
        five.MarkModified();
        five->Set("Fail", 1);
        if (c.rebuild)
            doc->Rebuild();

        EXPECT_EQ(LastCode([&] { doc->Save(nullptr); }), Code(ERR_FILE_IO));
        EXPECT_EQ(ReadFile(path), bytes);
        EXPECT_TRUE(doc->IsModified());
        // The failed save has ended the undo steps as well. The edits themselves are kept, but
        // they can no longer be undone step by step.
        EXPECT_EQ(doc->GetUndoSteps(), 0u);
        EXPECT_EQ(doc->GetRedoSteps(), 0u);

        // Everything is still there to be saved.
        five.MarkModified();
        five->m_Object.dictionary.Erase("Fail");
        five->Set("A", 7);
        doc->Save(nullptr);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(QpdfChecks(path));
        // The page had already been written when the first attempt failed. It has to be written
        // again, so a failed save must not leave objects marked as saved.
        EXPECT_NE(QpdfObject(path, 3).find("/Rotate 90"), std::string::npos);
        EXPECT_EQ(QpdfObject(path, 5), "<< /A 7 >>\n");
        // The header tells the two ways apart: an update keeps that of the input, which is not PDF
        // 1.7, while a rewrite writes its own.
        EXPECT_EQ(StartsWith(ReadFile(path), "%PDF-1.7"), c.rebuild);
    }
}

TEST_F(TypedSave, FailedSavesIntoOtherStreamsLeaveThemAsTheyWere)
{
    const std::string bytes = SmallDocument().Text();
    const std::string source = Place("source.pdf", bytes);
    std::unique_ptr<ADP::Document> doc = OpenFile(source);
    FailingDictPtr five = doc->GetObjectPtr(Ref(5));
    five.MarkModified();
    five->Set("Fail", 1);

    // Both passes use the same document, so the change to object 5 has to outlive each failure.
    // The second pass adds a pending rewrite to it.
    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild);
        if (rebuild)
            doc->Rebuild();
        // A file and a memory buffer are tried in turn. Each must be left with what it held
        // before: the old text in the file, nothing in the buffer.
        const std::string full = Place("full.pdf", "former content");
        EXPECT_EQ(LastCode([&] { doc->SaveTo(FileStream(full), nullptr); }), Code(ERR_FILE_IO));
        EXPECT_EQ(ReadFile(full), "former content");
        std::string memory;
        EXPECT_EQ(LastCode([&] { doc->SaveTo(IO::Stream::Ptr(new IO::StringBuffer(memory)), nullptr); }),
                  Code(ERR_FILE_IO));
        EXPECT_EQ(memory, "");
        EXPECT_EQ(ReadFile(source), bytes);
    }
    five.MarkModified();
    five->m_Object.dictionary.Erase("Fail");
    std::string memory;
    doc->SaveTo(IO::Stream::Ptr(new IO::StringBuffer(memory)), nullptr);
    // The header of a rewrite shows that the request made in the second pass outlived both failed
    // saves.
    EXPECT_TRUE(StartsWith(memory, "%PDF-1.7"));
}

// A memory stream that refuses to grow beyond a limit.
class LimitedStream : public IO::StringBuffer {
public:
    // Works directly on the caller's string, which must outlive the stream; the test reads the
    // outcome from that string.
    LimitedStream(std::string& data, std::int64_t limit) : IO::StringBuffer(data), m_Limit(limit) {}
    void PutChar(std::int64_t position, char c) override
    {
        Check(position, 1);
        IO::StringBuffer::PutChar(position, c);
    }
    // Both forms of PutChars are overridden, so neither gets past the limit. Each checks before it
    // hands the data on, so a refused write stores none of its bytes.
    void PutChars(std::int64_t position, const std::string& text) override
    {
        Check(position, text.size());
        IO::StringBuffer::PutChars(position, text);
    }
    void PutChars(std::int64_t position, const char* data, size_t count) override
    {
        Check(position, count);
        IO::StringBuffer::PutChars(position, data, count);
    }

private:
    void Check(std::int64_t position, size_t count)
    {
        // The limit is the largest end position allowed. With 100, ten bytes at 90 end at exactly
        // 100 and are stored, while ten bytes at 91 are refused. The cast keeps the sum signed,
        // like the position.
        if (position + static_cast<std::int64_t>(count) > m_Limit)
            PDL_THROW(ERR_FILE_IO);
    }
    std::int64_t m_Limit;
};

TEST_F(TypedSave, AFileThatCannotBePutInPlaceIsPublishedByTheNextSave)
{
    const std::string bytes = SmallDocument().Text();
    const std::string source = Place("source.pdf", bytes);
    std::unique_ptr<ADP::Document> doc = OpenFile(source);
    const IO::Stream::Ptr sourceStream = DocumentInspector::Source(*doc);
    TestDictPtr five = doc->GetObjectPtr(Ref(5));
    five.MarkModified();
    five->Set("A", 4);

    // The revision is finished in a temporary copy; the full target then
    // refuses it and gets its content back.
    std::string memory = "former content";
    // 100 bytes are too few for the document but enough for the 14 bytes of the former content, so
    // putting that back is not refused as well.
    const IO::Stream::Ptr target(new LimitedStream(memory, 100));
    EXPECT_EQ(LastCode([&] { doc->SaveTo(target, nullptr); }), Code(ERR_FILE_IO));
    EXPECT_EQ(memory, "former content");
    EXPECT_EQ(ReadFile(source), bytes);
    EXPECT_TRUE(doc->IsModified());
    // A target becomes the source only when the save succeeds. Otherwise the document would go on
    // reading from a stream that does not hold its objects.
    EXPECT_EQ(DocumentInspector::Source(*doc), sourceStream);

    // Saving in place puts the finished file into the source.
    doc->Save(nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(StartsWith(ReadFile(source), bytes));
    EXPECT_EQ(QpdfObject(source, 5), "<< /A 4 >>\n");
    EXPECT_TRUE(QpdfChecks(source));
    // After the delayed file is in place the document must be back in its normal state, so one
    // more edit and save are tried.
    five.MarkModified();
    five->Set("A", 5);
    doc->Save(nullptr);
    EXPECT_EQ(QpdfObject(source, 5), "<< /A 5 >>\n");
}

TEST_F(TypedSave, AFailedSignatureLeavesTheFileAsItWas)
{
    const std::string bytes = SmallDocument().Text();
    const std::string path = Place("doc.pdf", bytes);
    std::unique_ptr<ADP::Document> doc = OpenFile(path);
    ADP::Dictionary_SignaturePtr signature(new ADP::Dictionary_Signature());
    // The signature needs its object number before SetSignParams, which refers to it by that
    // number.
    doc->AddNewObject(signature);
    TestDictPtr page = doc->GetObjectPtr(Ref(3));
    page.MarkModified();
    page->Set("Rotate", 90);
    COS::SigCertSel selection;
    // The identity file does not exist. SetSignParams accepts it all the same, so the failure
    // comes only during the save.
    selection.second = COS::SigExtCert(L"/nonexistent/identity.p12", L"secret");
    doc->SetSignParams(signature.GetObjID(), selection);

    // Finishing fails after every object is written.
    EXPECT_NE(LastCode([&] { doc->Save(nullptr); }), "");
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_TRUE(doc->IsModified());
    // The request is still pending.
    EXPECT_EQ(LastCode([&] { doc->SetSignParams(signature.GetObjID(), selection); }),
              Code(ERR_OBJECT_ALREADY_EXISTS));
}

TEST_F(TypedSave, SigningSavesAndValidates)
{
    const COS::Testing::TestPKI& pki = COS::Testing::TestPKI::Get();
    // Without the test certificates nothing below can work, so the test stops here.
    ASSERT_TRUE(pki.Ready());
    std::filesystem::create_directories(m_Res.Path() / "Certs");
    WriteFile((m_Res.Path() / "Certs" / "NN-1.crt").string(), ReadFile(pki.Path("ca.crt")));

    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild);
        const std::string path = Place("doc.pdf", SmallDocument().Text());
        std::unique_ptr<ADP::Document> doc = OpenFile(path);
        // A handle without an object is reported as an invalid signature, not by an exception.
        EXPECT_TRUE(doc->SigValidate(ADP::Dictionary_SignaturePtr(), nullptr).invalid);
        if (rebuild)
            doc->Rebuild();

        ADP::Dictionary_SignaturePtr signature(new ADP::Dictionary_Signature());
        doc->AddNewObject(signature);
        COS::SigCertSel selection;
        selection.second = pki.Identity("signer.p12");
        EXPECT_TRUE(doc->SigCheckCertificate(selection));
        doc->SetSignParams(signature.GetObjID(), selection);
        // An object can have one pending signing request at a time; a second is refused even with
        // the same selection.
        EXPECT_EQ(LastCode([&] { doc->SetSignParams(signature.GetObjID(), selection); }),
                  Code(ERR_OBJECT_ALREADY_EXISTS));
        doc->Save(nullptr);

        // Read again from the file: the byte ranges and the contents are filled.
        EXPECT_FALSE(signature.GetRef()->m_Object);
        const auto ranges = signature->ByteRange;
        ASSERT_EQ(ranges.size(), 2u);
        // Each range is a start and a length. The first starts at byte 0 and the second ends with
        // the file, leaving a gap between them for the signature contents. In a file of 5000
        // bytes, (0, 1000) and (3000, 2000) fit, as 3000 + 2000 = 5000.
        EXPECT_EQ(ranges[0].first, 0u);
        EXPECT_EQ(ranges[1].first + ranges[1].second, ReadFile(path).size());
        EXPECT_EQ(signature->Filter, "Adobe.PPKLite");
        EXPECT_EQ(signature->SubFilter, "adbe.pkcs7.detached");
        EXPECT_FALSE(signature->Contents.empty());
        EXPECT_TRUE(QpdfChecks(path));

        COS::SigStatus status = doc->SigValidate(signature, nullptr);
        EXPECT_FALSE(status.invalid);
        EXPECT_TRUE(status.coversWholeFile);

        EXPECT_EQ(StartsWith(ReadFile(path), "%PDF-1.7"), rebuild);

        TestDictPtr five = doc->GetObjectPtr(Ref(5));
        five.MarkModified();
        five->Set("A", 1);
        // The edit is not saved, so the file is still the signed one. The signature stays valid,
        // but it no longer covers the document as it now stands.
        status = doc->SigValidate(signature, nullptr);
        EXPECT_FALSE(status.invalid);
        EXPECT_FALSE(status.coversWholeFile);
    }
}

TEST_F(TypedSave, ThousandsOfChangedStreamsSaveWithBoundedMemory)
{
    // Six times the 500 streams that stay loaded, so most changed streams have to leave memory
    // before the save and come back with their new data.
    const COS::ObjNo kFirst = 10, kCount = 3000;
    PdfText pdf("1.4");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .Obj(3, "<< /Producer (test) >>");
    for (COS::ObjNo n = kFirst; n < kFirst + kCount; ++n)
        pdf.Stream(n, "/Filter /ASCIIHexDecode", "3031>");
    pdf.XRef("/Size " + std::to_string(kFirst + kCount) + " /Root 1 0 R /Info 3 0 R");
    const std::string path = Place("many.pdf", pdf.Text());

    std::unique_ptr<ADP::Document> doc = OpenFile(path);
    int peak = 0;
    for (COS::ObjNo n = kFirst; n < kFirst + kCount; ++n) {
        TestStreamPtr stream = doc->GetObjectPtr(Ref(n));
        stream.MarkModified();
        stream->m_Data.Set("changed " + std::to_string(n));
        // Counted while this pass still holds its handle, so the stream just loaded is included;
        // that is the one on top of the 500.
        peak = std::max(peak, Counters::live);
    }
    // The swap pass keeps at most 500 streams, and the one being loaded.
    EXPECT_LE(peak, 501);
    doc->Save(nullptr);
    // Writing must not bring all 3,000 streams back into memory at once either.
    EXPECT_LE(Counters::live, 501);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(QpdfChecks(path));

    std::unique_ptr<ADP::Document> reread = OpenBytes(ReadFile(path), 0);
    // Reads through the low-level objects of a fresh document, so the typed classes cannot hide a
    // fault. The ASSERT stops at the first wrong stream instead of reporting thousands.
    for (COS::ObjNo n = kFirst; n < kFirst + kCount; ++n)
        ASSERT_EQ(reread->GetCOSObject(COS::ObjID(n, 0), true)->text, "changed " + std::to_string(n)) << n;
    EXPECT_EQ(QpdfObject(path, kFirst + kCount - 1, true), "changed " + std::to_string(kFirst + kCount - 1));
}

TEST_F(TypedSave, RebuildingAnEncryptedFileKeepsItsEncryption)
{
    // qpdf encrypts a PDF 1.7 file with AES; the corpus file is PDF 1.4 with RC4.
    const std::string plain = Place("plain.pdf", SmallDocument("1.7").Text());
    const std::string made = TempPath("made.pdf");
    bool ok = false;
    // The "--" ends qpdf's encryption options; the input and output names follow it.
    Qpdf("--encrypt view master 128 --use-aes=y -- " + plain + " " + made, &ok);
    ASSERT_TRUE(ok);
    for (const std::string& bytes : {ReadFile(made), ReadFile(DataFile("qpdf-enc-R3-rc4-128.pdf"))}) {
        // The first eight bytes are the header with its version, which is enough to tell the two
        // files apart in a failure message.
        SCOPED_TRACE(bytes.substr(0, 8));
        const std::string path = Place("encrypted.pdf", bytes);
        std::unique_ptr<ADP::Document> doc =
            OpenFile(path, 0, COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler("view")));
        doc->Rebuild();
        // The rewrite is PDF 1.7; the opening handler re-emits the file's
        // encryption dictionary for it, also for the PDF 1.4 file.
        const std::string code = LastCode([&] { doc->Save(nullptr); });
        EXPECT_EQ(code, "");
        EXPECT_TRUE(StartsWith(ReadFile(path), "%PDF-1.7"));
        EXPECT_TRUE(QpdfChecks(path, "view"));
        Qpdf("--is-encrypted " + path, &ok);
        EXPECT_TRUE(ok);
    }
}

} // namespace

TEST_F(TypedSave, StreamDataReadAfterARewriteStillFindsItsParameters)
{
    // The parameters of stream 5 are given by reference; its data is read
    // only after the low-level document was replaced twice.
    PdfText pdf = SmallDocument();
    pdf.Stream(7, "/Filter /ASCIIHexDecode /DecodeParms 8 0 R", "48656c6c6f>")
        .Obj(8, "<< >>")
        .XRef("/Size 9 /Root 1 0 R /Info 4 0 R");
    const std::string path = Place("parameters.pdf", pdf.Text());
    std::unique_ptr<ADP::Document> doc = OpenFile(path);
    TestStreamPtr stream = doc->GetObjectPtr(Reference(COS::ObjID(7, 0)));
    // A precondition of the test: if the data were already decoded here, reading it at the end
    // would need neither the file nor the parameters and would prove nothing.
    ASSERT_FALSE(stream->m_Data.IsDecoded());
    doc->Rebuild();
    doc->Save(nullptr);
    // The rewrite replaces the low-level document once, and saving into another file does so
    // again. Only then is the data decoded, which needs object 8 from the document now in use.
    doc->SaveTo(NewFileStream(TempPath("copy.pdf")), nullptr);
    EXPECT_EQ(stream->m_Data.Get(), "Hello");
}

TEST_F(TypedSave, AHeldHandleOnTheNextFreeNumberKeepsIt)
{
    // The file's objects end at 6: 7 is the first number a new object gets. A
    // caller holds a handle made from a reference to it (reading the file
    // drops such references; building or copying objects makes them).
    const std::string path = Place("dangling.pdf", SmallDocument().Text());
    std::unique_ptr<ADP::Document> doc = OpenFile(path);
    // Held to the end of the test, so number 7 stays taken although the file has no such object.
    const TestDictPtr held = doc->GetObjectPtr(Reference(COS::ObjID(7, 0)));

    TestDictPtr added(new TestDict());
    added->m_Object.dictionary.Set("N", COS::ObjectPtr(new COS::Object(1LL)));
    doc->AddNewObject(added);
    // The new object skips 7 and gets 8. If it took 7, the held handle and the new one would stand
    // for the same number.
    EXPECT_EQ(added.GetObjID(), COS::ObjID(8, 0));
    EXPECT_EQ(held.GetObjID(), COS::ObjID(7, 0));
    TestDictPtr page = FirstPage(*doc);
    page.MarkModified();
    page->m_Object.dictionary.Set("Extra", Reference(added.GetObjID()));
    doc->Save(nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ(QpdfObject(path, 8), "<< /N 1 >>\n");
}

TEST_F(TypedSave, AFewChangesToALargeFileOfOurOwnSaveOnlyThemAndKeepTheRest)
{
    // Our writer's form (object streams, a cross-reference stream) of a page,
    // 2,000 small dictionaries and a stream.
    const std::size_t kCount = 2000;
    const std::string path = TempPath("large.pdf");
    std::vector<COS::ObjID> made;
    COS::ObjID gone;
    {
        // The block ends the first document before the file is opened again, so nothing of it is
        // left to answer for the second one.
        ADP::Document fresh(0);
        BuildPages(fresh);
        for (std::size_t i = 0; i < kCount; ++i) {
            TestDictPtr dict(new TestDict());
            dict->Set("N", static_cast<long long>(i));
            fresh.AddNewObject(dict);
            // Position i in the list belongs to the dictionary with /N i; the checks below rely on
            // this to find an object by its value.
            made.push_back(dict.GetObjID());
        }
        TestStreamPtr stream(new TestStream());
        stream->m_Data.Set("data");
        fresh.AddNewObject(stream);
        gone = stream.GetObjID();
        fresh.SaveTo(NewFileStream(path), nullptr);
    }
    ASSERT_TRUE(QpdfChecks(path));
    const std::string original = ReadFile(path);

    // Two changed (met through a reference and by number), one deleted that
    // nothing had asked for before, one added. (The deleted one is the stream:
    // qpdf 11 warns about a freed object whose earlier revision still lists
    // it in an object stream.)
    std::unique_ptr<ADP::Document> doc = OpenFile(path);
    // Opening must not make an entry for each of the 2,000 objects. The count is the base for the
    // second limit below.
    ASSERT_LE(DocumentInspector::Entries(*doc).size(), 2u);
    TestDictPtr first = doc->GetObjectPtr(Reference(made[0]));
    first.MarkModified();
    first->Set("N", -1);
    TestDictPtr middle = doc->GetObjectPtr(made[kCount / 2]);
    middle.MarkModified();
    middle->Set("N", -2);
    // Deleting needs no knowledge of the object's type: a handle to the common base class, made
    // from the number alone, is enough.
    doc->DeleteObject(SwapablePtr<ADP::Memory::Swapable>(doc->GetObjectPtr(gone)));
    TestDictPtr added(new TestDict());
    added->Set("New", 1);
    doc->AddNewObject(added);
    // At most two entries from opening, plus the four objects touched here: first, middle, deleted
    // and added.
    EXPECT_LE(DocumentInspector::Entries(*doc).size(), 6u);
    doc->Save(nullptr);
    EXPECT_FALSE(doc->IsModified());

    const std::string saved = ReadFile(path);
    EXPECT_TRUE(StartsWith(saved, original));
    // An update of four objects, not a copy of two thousand.
    EXPECT_LT(saved.size() - original.size(), original.size() / 4);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ(QpdfObject(path, made[0]), "<< /N -1 >>\n");
    EXPECT_EQ(QpdfObject(path, made[kCount / 2]), "<< /N -2 >>\n");
    // An untouched neighbour of the first changed dictionary, to show that the update did not
    // disturb it.
    EXPECT_EQ(QpdfObject(path, made[1]), "<< /N 1 >>\n");
    EXPECT_EQ(QpdfObject(path, added.GetObjID()), "<< /New 1 >>\n");

    // Every other object as it was, also after a full rewrite.
    const auto expectObjects = [&](const std::string& bytes) {
        // Opens the bytes in a fresh document each time, so the result comes from the file and not
        // from what `doc` has in memory.
        std::unique_ptr<ADP::Document> reread = OpenBytes(bytes, 0);
        EXPECT_FALSE(DocumentInspector::Low(*reread).CheckIfIndirectObjectExists(gone));
        for (std::size_t i = 0; i < kCount; ++i) {
            // The expected value is -1 for index 0, -2 for index 1000 and the index itself
            // otherwise, for example 7 for index 7.
            const long long n = i == 0 ? -1 : i == kCount / 2 ? -2 : static_cast<long long>(i);
            // A failed ASSERT leaves only this lambda; the test goes on behind the call.
            ASSERT_EQ(reread->GetCOSObject(made[i], false)->dictionary.Get("N")->text, std::to_string(n)) << i;
        }
        EXPECT_EQ(reread->GetCOSObject(added.GetObjID(), false)->dictionary.Get("New")->text, "1");
    };
    expectObjects(saved);
    doc->Rebuild();
    doc->Save(nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    expectObjects(ReadFile(path));
}

TEST_F(TypedSave, DamagedOptionalValuesAreWrittenBackAsRead)
{
    // A file specification with a broken text string and an annotation with
    // a rectangle of three numbers, both edited and saved.
    PdfText pdf = SmallDocument();
    pdf.Obj(7, "<< /Type /Filespec /F (a.txt) /Desc <FEFF00> /UF (a.txt) >>")
        .Obj(8, "<< /Type /Annot /Subtype /Text /Rect [0 0 1 /x] /Contents (note) >>")
        .XRef("/Size 9 /Root 1 0 R /Info 4 0 R");
    // The input is kept so that qpdf's view of the broken string can be checked on it too.
    const std::string original = Place("original.pdf", pdf.Text());
    const std::string path = Place("damaged.pdf", pdf.Text());
    std::unique_ptr<ADP::Document> doc = OpenFile(path);
    SwapablePtr<Test_FileSpec> spec = doc->GetObjectPtr(Reference(COS::ObjID(7, 0)));
    SwapablePtr<Test_Annotation> annotation = doc->GetObjectPtr(Reference(COS::ObjID(8, 0)));
    // A damaged optional value reads as empty and gives a warning; the rest of the object stays
    // usable.
    EXPECT_TRUE(spec->m_Desc.IsEmpty());
    EXPECT_TRUE(annotation->m_Rect.IsEmpty());
    EXPECT_EQ(m_Warnings.codes.back(), "PDL::ERR_PDF_OBJECT_DAMAGED");
    // Another entry of the same object is changed, so the whole dictionary is written out anew.
    // The damaged values have to survive this, though their typed members are empty.
    spec.MarkModified();
    spec->m_F = "b.txt";
    annotation.MarkModified();
    annotation->m_Contents->m_Value = u"edited";
    doc->Save(nullptr);

    EXPECT_TRUE(QpdfChecks(path));
    // The order of the keys is qpdf's, which sorts them, so it says nothing about the order in the
    // file.
    EXPECT_EQ(QpdfObject(path, 7), "<< /Desc <feff00> /F (b.txt) /Type /Filespec /UF (a.txt) >>\n");
    EXPECT_EQ(QpdfObject(path, 8), "<< /Contents (edited) /Rect [ 0 0 1 /x ] /Subtype /Text /Type /Annot >>\n");
    // qpdf shows the untouched input in the same way, so the text expected above is that of the
    // original and not a result of the save.
    EXPECT_NE(QpdfObject(original, 7).find("/Desc <feff00>"), std::string::npos);
}

TEST_F(TypedSave, AFileFoundDamagedAfterOpeningIsRewrittenWhole)
{
    // A comment added before object 5 moves object 6 (object 5 is still
    // found, behind the comment): the table reads fine (startxref follows
    // it), and only reading object 6 finds it wrong.
    std::string bytes = SmallDocument().Text();
    const std::string added = "% moved\n";
    bytes.insert(bytes.find("5 0 obj"), added);
    // Skips the nine letters of the keyword and one line-end character to reach the digits. This
    // relies on a line end of a single character.
    const std::size_t startxref = bytes.rfind("startxref") + 10;
    const std::size_t end = bytes.find_first_of("\r\n", startxref);
    // The table itself has moved by the 8 bytes of the comment, so an offset of 400 would become
    // 408. The offsets inside the table are left as they were, which makes the one of object 6 too
    // small by 8.
    const long long xref = std::stoll(bytes.substr(startxref, end - startxref)) + added.size();
    bytes.replace(startxref, end - startxref, std::to_string(xref));
    const std::string path = Place("moved.pdf", bytes);
    std::unique_ptr<ADP::Document> doc = OpenFile(path);
    // Opening finds nothing wrong. Reading object 6 does, and the document then counts as modified
    // without any edit, so that the next Save writes it anew.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetCOSObject(COS::ObjID(6, 0), true)->text, "Hello");
    EXPECT_TRUE(doc->IsModified());

    // Nothing is appended to the damaged bytes.
    doc->Save(nullptr);
    EXPECT_FALSE(doc->IsModified());
    const std::string saved = ReadFile(path);
    EXPECT_TRUE(StartsWith(saved, "%PDF-1.7"));
    // The comment belongs to the old bytes and to no object, so its absence shows that the file
    // was written whole.
    EXPECT_EQ(saved.find("% moved"), std::string::npos);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ(QpdfObject(path, 5), "<< /A 0 >>\n");
    EXPECT_EQ(QpdfObject(path, 6, true), "Hello");
}

// An object that cannot be read is written into a rewrite as it was read,
// its bytes unchanged, so that what refers to it keeps referring to it;
// where its bytes would not keep their meaning (a rewrite that encrypts),
// it is left out and what refers to it refers to nothing.
TEST_F(TypedSave, ObjectsThatCannotBeReadAreCopiedIntoARewriteAsRead)
{
    // Object 7's string never ends; the catalog, written before it, and the
    // page refer to it.
    PdfText pdf;
    // The bad object is referred to from an array and, in the page, from a dictionary entry,
    // because the two are treated differently when it is left out.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Extra [7 0 R 5 0 R] >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Broken 7 0 R >>")
        .Obj(4, "<< /Producer (test) >>")
        .Obj(5, "<< /A 0 >>")
        .Obj(7, "<< /A (never ends >>")
        .XRef("/Size 8 /Root 1 0 R /Info 4 0 R");
    for (const bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt);
        const std::string path = Place(encrypt ? "encrypted.pdf" : "unreadable.pdf", pdf.Text());
        std::unique_ptr<ADP::Document> doc = OpenFile(path);
        // Either call leads to a full rewrite; they differ in whether the bytes of object 7 can be
        // copied.
        if (encrypt)
            doc->EncryptDecrypt(Encrypting());
        else
            doc->Rebuild();
        // Drops the warnings from opening, so the last code checked below comes from the save.
        m_Warnings.codes.clear();
        doc->Save(nullptr);
        EXPECT_EQ(m_Warnings.codes.back(), "PDL::ERR_PDF_OBJECT_DAMAGED");
        if (encrypt) {
            // In the array the lost reference becomes null, so that object 5 keeps its position.
            // /Version is added to the catalog by the rewrite.
            EXPECT_EQ(QpdfObject(path, 1, false, "owner"),
                      "<< /Extra [ null 5 0 R ] /Pages 2 0 R /Type /Catalog /Version /1.7 >>\n");
            // In a dictionary the entry with the lost reference is gone altogether: /Broken no
            // longer appears.
            EXPECT_EQ(QpdfObject(path, 3, false, "owner"),
                      "<< /MediaBox [ 0 0 612 792 ] /Parent 2 0 R /Type /Page >>\n");
            continue;
        }
        const std::string saved = ReadFile(path);
        // The text between "obj" and "endobj" is the object's old content with the line ends
        // around it, still without the closing parenthesis.
        EXPECT_NE(saved.find("7 0 obj\r\n\n<< /A (never ends >>\n\r\nendobj"), std::string::npos);
        std::unique_ptr<ADP::Document> reread = OpenFile(path);
        EXPECT_TRUE(DocumentInspector::Low(*reread).CheckIfIndirectObjectExists(COS::ObjID(7, 0)));
        // Read through the low-level document, where a reference appears with its identifier; a
        // lost one would no longer give 7 0.
        const COS::ObjectPtr catalog = DocumentInspector::Low(*reread).ReadIndirectObject(COS::ObjID(1, 0));
        EXPECT_EQ(COS::ObjID(7, 0), catalog->dictionary.Get("Extra")->array[0]->id);
        const COS::ObjectPtr page = DocumentInspector::Low(*reread).ReadIndirectObject(COS::ObjID(3, 0));
        EXPECT_EQ(COS::ObjID(7, 0), page->dictionary.Get("Broken")->id);
    }
}
