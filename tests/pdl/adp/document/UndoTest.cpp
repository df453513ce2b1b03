// Undo and redo of the typed document: object states restored across several
// snapshots (loaded, swapped out, added, deleted), the notification table with
// its failing cells, step counts kept equal to the low-level document's, the
// synchronizer, and the security handler and rewrite flag travelling with the
// snapshots.
#include "pdl/adp/TypedSaveSupport.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::DocumentInspector;
typedef ADP::Document::ObjectOperation Op;

namespace {

class Snapshots : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        m_Doc = OpenBytes(SmallDocument().Text(), 5);
    }
    void TearDown() override
    {
        m_Doc.reset();
        AdpTest::TearDown();
    }

    // Both levels report the same counts (GetUndoSteps and GetRedoSteps
    // check that themselves).
    void ExpectSteps(std::size_t undo, std::size_t redo)
    {
        EXPECT_EQ(m_Doc->GetUndoSteps(), undo);
        EXPECT_EQ(m_Doc->GetRedoSteps(), redo);
    }

    void SetA(TestDictPtr& dict, long long value)
    {
        dict.MarkModified();
        dict->Set("A", value);
    }

    // Unloads the object, so that its state travels through the store.
    void SwapOut(const ADP::Memory::RefPtr& handle)
    {
        m_Doc->Swap(DocumentInspector::EntryOf(*m_Doc, handle));
    }

    std::unique_ptr<ADP::Document> m_Doc;
};

TEST_F(Snapshots, UndoAndRedoRestoreExactStatesAcrossSeveralSnapshots)
{
    TestDictPtr five = m_Doc->GetObjectPtr(Ref(5));
    TestDictPtr page = m_Doc->GetObjectPtr(Ref(3));
    // Changed before the first snapshot: that state is stored, not the file's.
    SetA(five, 1);

    EXPECT_EQ(m_Doc->TakeSnapshot(), 1u);
    SetA(five, 2);
    SwapOut(five);
    SetA(five, 3); // recorded once, with the state before the first change
    SetA(page, 7);

    EXPECT_EQ(m_Doc->TakeSnapshot(), 2u);
    TestDictPtr added(new TestDict());
    added->Set("New", 1);
    m_Doc->AddNewObject(added);
    const COS::ObjID addedID = added.GetObjID();
    SetA(five, 4);
    SwapOut(five);

    EXPECT_EQ(m_Doc->TakeSnapshot(), 3u);
    m_Doc->DeleteObject(page);
    ExpectSteps(3, 0);

    // Back through the three snapshots.
    EXPECT_EQ(m_Doc->Undo(true), 2u);
    ExpectSteps(2, 1);
    EXPECT_EQ(page->Text("A"), "7");
    EXPECT_EQ(page->Text("Type"), "Page");

    EXPECT_EQ(m_Doc->Undo(true), 1u);
    ExpectSteps(1, 2);
    EXPECT_EQ(five->Text("A"), "3");
    EXPECT_EQ(LastCode([&] { added.operator->(); }), Code(ERR_PDF_STRUCTURE));

    EXPECT_EQ(m_Doc->Undo(true), 0u);
    ExpectSteps(0, 3);
    EXPECT_EQ(five->Text("A"), "1");
    // Loaded from the file and changed once: back to the file's version, clean.
    EXPECT_EQ(page->Text("A"), "");
    EXPECT_FALSE(page.GetRef()->m_Modified);
    EXPECT_TRUE(five.GetRef()->m_Modified);
    EXPECT_EQ(LastCode([&] { m_Doc->Undo(true); }), Code(ERR_OBJECT_NOT_FOUND));

    // And forward again.
    EXPECT_EQ(m_Doc->Redo(), 2u);
    ExpectSteps(1, 2);
    EXPECT_EQ(five->Text("A"), "3");
    EXPECT_EQ(page->Text("A"), "7");
    EXPECT_EQ(m_Doc->Redo(), 1u);
    EXPECT_EQ(five->Text("A"), "4");
    EXPECT_EQ(added->Text("New"), "1");
    EXPECT_EQ(added.GetObjID(), addedID);
    EXPECT_EQ(m_Doc->Redo(), 0u);
    ExpectSteps(3, 0);
    EXPECT_EQ(LastCode([&] { page.operator->(); }), Code(ERR_PDF_STRUCTURE));
    EXPECT_EQ(LastCode([&] { m_Doc->Redo(); }), Code(ERR_OBJECT_NOT_FOUND));

    // The states replayed are the current forms also at the low level.
    EXPECT_EQ(m_Doc->GetCOSObject(COS::ObjID(5, 0), false)->dictionary.Get("A")->text, "4");
}

TEST_F(Snapshots, TheNotificationTableWithItsFailingCells)
{
    struct Case {
        Op first;
        Op second;
        bool fails;
    };
    const Case cases[] = {
        {Op::Added, Op::Added, true},       {Op::Added, Op::Modified, false},   {Op::Added, Op::Deleted, false},
        {Op::Modified, Op::Added, true},    {Op::Modified, Op::Modified, false}, {Op::Modified, Op::Deleted, false},
        {Op::Deleted, Op::Added, true},     {Op::Deleted, Op::Modified, true},   {Op::Deleted, Op::Deleted, true},
    };
    CountingSynchronizer synchronizer(*m_Doc);
    m_Doc->SetSnapshotSynchronizer(&synchronizer);
    const ADP::Memory::SwapableRef* record = m_Doc->GetObjectPtr(Ref(5)).GetRef();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.first) * 10 + static_cast<int>(c.second));
        m_Doc->TakeSnapshot();
        m_Doc->BackupObject(record, c.first);
        const int before = synchronizer.m_Calls;
        EXPECT_EQ(LastCode([&] { m_Doc->BackupObject(record, c.second); }),
                  c.fails ? Code(ERR_MM_INCONSISTENCY) : "");
        // Told also when the notification then fails.
        EXPECT_EQ(synchronizer.m_Calls, before + 1);
    }
    // Added then deleted leaves no record: the id may be added again.
    m_Doc->TakeSnapshot();
    m_Doc->BackupObject(record, Op::Added);
    m_Doc->BackupObject(record, Op::Deleted);
    EXPECT_EQ(LastCode([&] { m_Doc->BackupObject(record, Op::Added); }), "");

    EXPECT_EQ(LastCode([&] { m_Doc->BackupObject(nullptr, Op::Modified); }), Code(ERR_WRONG_PARAM));
    TestDictPtr direct(new TestDict());
    EXPECT_EQ(LastCode([&] { m_Doc->BackupObject(direct.GetRef(), Op::Modified); }), Code(ERR_WRONG_PARAM));
    m_Doc->SetSnapshotSynchronizer(nullptr);
}

TEST_F(Snapshots, ChangesEmptyTheRedoStepsThroughTheSynchronizerOrDirectly)
{
    TestDictPtr five = m_Doc->GetObjectPtr(Ref(5));
    m_Doc->TakeSnapshot();
    SetA(five, 1);
    m_Doc->TakeSnapshot();
    SetA(five, 2);
    m_Doc->Undo(true);
    ExpectSteps(1, 1);
    SetA(five, 3); // no synchronizer: emptied directly
    ExpectSteps(1, 0);

    CountingSynchronizer synchronizer(*m_Doc);
    m_Doc->SetSnapshotSynchronizer(&synchronizer);
    m_Doc->TakeSnapshot();
    SetA(five, 4);
    m_Doc->Undo(true);
    ExpectSteps(1, 1);
    SetA(five, 5);
    SetA(five, 6);
    EXPECT_EQ(synchronizer.m_Calls, 3); // once per notification
    ExpectSteps(1, 0);
    m_Doc->SetSnapshotSynchronizer(nullptr);
}

TEST_F(Snapshots, WithoutOpenSnapshotsNothingIsRecordedAndRedoStillReplays)
{
    TestDictPtr five = m_Doc->GetObjectPtr(Ref(5));
    SetA(five, 1); // before any snapshot: not recorded
    m_Doc->TakeSnapshot();
    SetA(five, 2);
    EXPECT_EQ(m_Doc->Undo(true), 0u);
    EXPECT_EQ(five->Text("A"), "1");

    // Changes now are not recorded and leave the redo step.
    SetA(five, 9);
    ExpectSteps(0, 1);
    EXPECT_EQ(m_Doc->Redo(), 0u);
    EXPECT_EQ(five->Text("A"), "2");
    ExpectSteps(1, 0);

    // Undo without keeping leaves the redo steps as they are.
    m_Doc->TakeSnapshot();
    SetA(five, 3);
    m_Doc->Undo(true);
    ExpectSteps(1, 1);
    EXPECT_EQ(m_Doc->Undo(false), 0u);
    ExpectSteps(0, 1);
    // The step Redo made held the state it replaced.
    EXPECT_EQ(five->Text("A"), "9");
}

TEST_F(Snapshots, LimitsDropTheOldestAndZeroRecordsNothing)
{
    std::unique_ptr<ADP::Document> three = OpenBytes(SmallDocument().Text(), 3);
    for (std::size_t i = 1; i <= 3; ++i)
        EXPECT_EQ(three->TakeSnapshot(), i);
    EXPECT_EQ(three->TakeSnapshot(), 3u);
    EXPECT_EQ(three->GetUndoSteps(), 3u);

    std::unique_ptr<ADP::Document> none = OpenBytes(SmallDocument().Text(), 0);
    EXPECT_EQ(none->TakeSnapshot(), 0u);
    TestDictPtr five = none->GetObjectPtr(Ref(5));
    five.MarkModified();
    five->Set("A", 1);
    EXPECT_EQ(none->GetUndoSteps(), 0u);
    EXPECT_EQ(LastCode([&] { none->Undo(true); }), Code(ERR_OBJECT_NOT_FOUND));
}

TEST_F(Snapshots, HandlerAndRewriteFlagTravelWithTheSnapshots)
{
    const COS::SecurityHandler::Ptr handler(new COS::StandardSecurityHandler(
        "user", "owner", 0, true, true, true, COS::StandardSecurityHandler::Maximum));
    m_Doc->TakeSnapshot();
    EXPECT_TRUE(m_Doc->EncryptDecrypt(handler));
    m_Doc->Rebuild();
    EXPECT_TRUE(m_Doc->IsEncrypted());

    m_Doc->Undo(true);
    EXPECT_FALSE(m_Doc->IsEncrypted());
    EXPECT_FALSE(DocumentInspector::RewritePending(*m_Doc));
    m_Doc->Redo();
    EXPECT_EQ(DocumentInspector::Handler(*m_Doc), handler);
    EXPECT_TRUE(DocumentInspector::RewritePending(*m_Doc));
}

TEST_F(Snapshots, ObjectsFirstAskedForAfterASnapshotAreUndoneAndRedone)
{
    // Opening made entries for the catalog and the information dictionary
    // only; 5 is met through a reference, 6 by number (as page deletion meets
    // annotations), both after the snapshot was taken. No handle is kept: the
    // steps must find the entries on their own.
    ASSERT_LE(DocumentInspector::Entries(*m_Doc).size(), 2u);
    m_Doc->TakeSnapshot();
    {
        TestDictPtr five = m_Doc->GetObjectPtr(Ref(5));
        SetA(five, 1);
        m_Doc->DeleteObject(ADP::Memory::SwapablePtr<ADP::Memory::Swapable>(m_Doc->GetObjectPtr(COS::ObjID(6, 0))));
    }
    const COS::Document& low = DocumentInspector::Low(*m_Doc);
    EXPECT_FALSE(low.CheckIfIndirectObjectExists(COS::ObjID(6, 0)));

    EXPECT_EQ(m_Doc->Undo(true), 0u);
    TestDictPtr five = m_Doc->GetObjectPtr(COS::ObjID(5, 0));
    EXPECT_EQ(five->Text("A"), "0");
    EXPECT_FALSE(five.GetRef()->m_Modified);
    ASSERT_TRUE(low.CheckIfIndirectObjectExists(COS::ObjID(6, 0)));
    TestStreamPtr six = m_Doc->GetObjectPtr(COS::ObjID(6, 0));
    EXPECT_EQ(six->m_Data.Get(), "Hello");
    six = TestStreamPtr();

    EXPECT_EQ(m_Doc->Redo(), 0u);
    ExpectSteps(1, 0);
    EXPECT_EQ(five->Text("A"), "1");
    EXPECT_TRUE(five.GetRef()->m_Modified);
    EXPECT_FALSE(low.CheckIfIndirectObjectExists(COS::ObjID(6, 0)));
    six = m_Doc->GetObjectPtr(COS::ObjID(6, 0)); // the entry stays, as for any deleted object
    EXPECT_EQ(LastCode([&] { six.operator->(); }), Code(ERR_PDF_STRUCTURE));

    // What a save writes: 5 changed, 6 gone (a new file is written whole, so
    // not even earlier bytes hold it), the rest as it was.
    const std::string path = TempPath("replayed.pdf");
    m_Doc->SaveTo(NewFileStream(path), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ(QpdfObject(path, 5), "<< /A 1 >>\n");
    EXPECT_EQ(Qpdf("--qdf --object-streams=disable " + path + " -").find("Hello"), std::string::npos);
    EXPECT_NE(QpdfObject(path, 3).find("/Type /Page"), std::string::npos);
}

TEST_F(Snapshots, AFailedUndoStepKeepsTheCountsEqual)
{
    TestDictPtr five = m_Doc->GetObjectPtr(Ref(5));
    m_Doc->TakeSnapshot();
    SetA(five, 1);
    Counters::failSerialize = true; // keeping the state for redo fails
    EXPECT_EQ(LastCode([&] { m_Doc->Undo(true); }), Code(ERR_FILE_IO));
    Counters::failSerialize = false;
    ExpectSteps(0, 1);
}

} // namespace
